#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says; any file that
# clang-format would change fails the run. `scripts/checks/format_check.sh --fix` lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=(--dry-run --Werror)
[[ "${1:-}" == "--fix" ]] && mode=(-i)
find src tools tests fuzz benchmarks -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 -P "$(nproc)" -n 16 clang-format --style=file "${mode[@]}"
echo "clang-format: every source as .clang-format lays it out" >&2
