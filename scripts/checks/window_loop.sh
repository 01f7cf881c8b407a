#!/usr/bin/env bash
# Runs the tests of the real window (label "window") N times in a row, default 30, on two cores
# that two busy loops keep loaded, as a slow CI machine would be: every way out of the window must
# end with its own exit code and a clean stderr however late the X server gets round to a request.
# The two cores are the first two of those it may run on (`taskset -c 2,3 ./test` keeps it on 2
# and 3), one when it may run on one only; it says which.
# Usage: scripts/checks/window_loop.sh [ROUNDS] [BUILD-FOLDER]   (after a build; ./test runs a few rounds)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-30}
build=${2:-build}

# The cores of this process's affinity list ("0-3,8,10-11"), one a line.
allowed_cores() {
  local list part
  list=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  for part in ${list//,/ }; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}
cores=$(allowed_cores | head -n 2 | paste -sd, -)
echo "window_loop.sh: the window tests and two busy loops on core(s) $cores" >&2
busy=()
stop_busy() { for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_busy EXIT
for core in ${cores//,/ }; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  busy+=("$!")
done

taskset -c "$cores" ctest --test-dir "$build" -L window --repeat "until-fail:$rounds" --output-on-failure
