#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ and runs each for a bounded time
# (VXL_FUZZ_SECONDS, 60 by default) over its seeds: the data pack in build/run and every kept
# finding in fuzz/regressions. A finding is written to fuzz/findings/ and fails the run; copy it
# into fuzz/regressions/<target>/ once mended, so the test suite replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${VXL_FUZZ_SECONDS:-60}"
if [[ ! -f build-fuzz/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVXL_FUZZ=ON -DVXL_WITH_SDL=OFF >&2
fi
cmake --build build-fuzz >&2
mkdir -p fuzz/findings
export VXL_FUZZ_DATA_PACK="$PWD/build/run"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

seeds_for() {
  local target=$1 out=$2
  mkdir -p "$out"
  case "$target" in
    picture) cp build/run/lbm/*.lbm build/run/lbm/*.LBM "$out"/ 2>/dev/null || true ;;
    clip) cp build/run/WAVS/*.WAV "$out"/ 2>/dev/null || true ;;
    volume) python3 scripts/fuzz_seeds.py build/run "$out" ;;
  esac
}

status=0
for binary in build-fuzz/fuzz/*_fuzz; do
  target=$(basename "$binary" _fuzz)
  corpus="build-fuzz/corpus/$target"
  seeds="build-fuzz/seeds/$target"
  mkdir -p "$corpus" "fuzz/regressions/$target"
  seeds_for "$target" "$seeds"
  echo "== fuzzing $target for ${seconds}s" >&2
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="fuzz/findings/$target-" "$corpus" "$seeds" "fuzz/regressions/$target" \
      2> "build-fuzz/$target.log"; then
    echo "fuzz target $target found a fault; see build-fuzz/$target.log and fuzz/findings/" >&2
    tail -40 "build-fuzz/$target.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done ' "build-fuzz/$target.log" | sed "s/^/$target: /" >&2 || true
done
exit $status
