#!/usr/bin/env bash
# Checks every source of the tree with clang-tidy's checks in .clang-tidy (the bugprone set);
# any warning fails the run. Needs the compile commands of build/ (./test makes them). The sources
# are listed from the folders themselves, so that a copy of the tree without .git (a release
# archive) is checked the same.
set -euo pipefail
cd "$(dirname "$0")/../.."
find src tools tests fuzz benchmarks -type f -name '*.cpp' -print0 | sort -z |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
echo "clang-tidy: no warnings" >&2
