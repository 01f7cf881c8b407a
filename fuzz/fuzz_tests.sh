#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ and runs each for a bounded time
# (VXL_FUZZ_SECONDS, 30 by default) over its seeds: those of fuzz/fuzz_seeds.py (the data pack
# in build/run and inputs at and past each format's limit) and every kept finding in
# fuzz/regressions, each input up to the target's length in fuzz/targets.txt. A finding is written
# to fuzz/findings/ and fails the run; copy it into fuzz/regressions/<target>/ once mended, so the
# test suite replays it from then on. fuzz/fuzz_campaign.sh runs a longer session.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${VXL_FUZZ_SECONDS:-30}"
source fuzz/fuzz_targets.sh
vxl_build_fuzz_targets
mkdir -p fuzz/findings
python3 fuzz/fuzz_seeds.py build/run build-fuzz/seeds

status=0
for target in "${fuzz_targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus" "fuzz/regressions/$target"
  echo "== fuzzing $target for ${seconds}s" >&2
  if ! "build-fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len="${fuzz_max_len[$target]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="fuzz/findings/$target-" \
      "$corpus" "build-fuzz/seeds/$target" "fuzz/regressions/$target" 2> "build-fuzz/$target.log"; then
    echo "fuzz target $target found a fault; see build-fuzz/$target.log and fuzz/findings/" >&2
    tail -40 "build-fuzz/$target.log" >&2
    status=1
  fi
  grep -E '^stat::number_of_executed_units|^Done ' "build-fuzz/$target.log" | sed "s/^/$target: /" >&2 || true
done
exit $status
