#!/usr/bin/env bash
# Runs the tests of the real window (label "window") N times in a row, default 30, on two cores
# that two busy loops keep loaded, as a slow CI machine would be: every way out of the window must
# end with its own exit code and a clean stderr however late the X server gets round to a request.
# Usage: scripts/window_loop.sh [ROUNDS] [BUILD-FOLDER]   (after a build; ./test runs a few rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-30}
build=${2:-build}

cores=0,1
[[ $(nproc) -lt 2 ]] && cores=0
busy=()
stop_busy() { for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_busy EXIT
for core in ${cores//,/ }; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  busy+=("$!")
done

taskset -c "$cores" ctest --test-dir "$build" -L window --repeat "until-fail:$rounds" --output-on-failure
