#!/usr/bin/env bash
# The tests of the WebAssembly builds: the headless host under Node must give every digest of the
# whole-program table as the native build records it (screens, sound, port and debug logs, output,
# exit codes), and the site in Debian's chromium the headless host's screens (tests/web/). Builds
# them first, and playwright-core when it is missing (web/tools/web_tools.sh). A browser is never
# downloaded: the tests drive Debian's.
set -euo pipefail
cd "$(dirname "$0")/../.."

web/tools/web_build.sh
python3 tests/whole_program/run_table/run_table.py --check --reader "node --no-experimental-fetch $PWD/build/wasm/vxlorva-node.js"

web/tools/web_tools.sh
node --test tests/web/
