#!/usr/bin/env bash
# Builds the whole tree again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs the test suite there; any report fails the run. Tests that drive a real
# window (label "window") run only in the plain build: the display libraries keep memory until
# exit, which the leak checker would report as ours.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ! -f build-sanitize/build.ninja ]]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXL_SANITIZE=ON >&2
fi
cmake --build build-sanitize >&2
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The soak keeps its whole walk of the screens but types fewer keys under the sanitizers' cost.
export VXL_SOAK_KEYS="${VXL_SOAK_KEYS:-10000}"
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -LE window
