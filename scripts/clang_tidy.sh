#!/usr/bin/env bash
# Checks every source of the tree with clang-tidy's checks in .clang-tidy (the bugprone set);
# any warning fails the run. Needs the compile commands of build/ (./test makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' | grep -E '^(src|tools|tests|fuzz|benchmarks)/' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --warnings-as-errors='*' 2>/dev/null
echo "clang-tidy: no warnings" >&2
