#!/usr/bin/env bash
# The tests of the WebAssembly builds: the headless host under Node must give every digest of the
# whole-program table as the native build records it (screens, sound, port and debug logs, output,
# exit codes), and the site in Debian's chromium the headless host's screens (tests/web/). Builds
# them first; installs npm when the machine's Node has none and playwright-core into
# build/web-tools/ when it is missing. A browser is never downloaded: the tests drive Debian's.
set -euo pipefail
cd "$(dirname "$0")/../.."

web/tools/web_build.sh
python3 tests/whole_program/run_table/run_table.py --check --reader "node --no-experimental-fetch $PWD/build/wasm/vxlorva-node.js"

playwright_version=1.55.0  # the newest that still runs on Debian 12's Node 18
tools=build/web-tools
if ! grep -qs "\"version\": \"$playwright_version\"" "$tools/node_modules/playwright-core/package.json"; then
  if ! command -v npm >/dev/null; then
    echo "Installing Debian's npm" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm >&2
  fi
  mkdir -p "$tools"
  npm install --prefix "$tools" --no-audit --no-fund --no-save "playwright-core@$playwright_version" >&2
fi
node --test tests/web/
