#!/usr/bin/env bash
# Checks every source of the tree with clang-tidy's checks in .clang-tidy (the bugprone set);
# any warning fails the run. Needs the compile commands of build/ (./test makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
# The browser's page and host are built only by emscripten (scripts/web_build.sh), never in build/.
git ls-files '*.cpp' | grep -E '^(src|tools|tests|fuzz|bench)/' | grep -v -E '^src/host/browser_(host|page)\.cpp$' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
echo "clang-tidy: no warnings" >&2
