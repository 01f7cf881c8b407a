#!/usr/bin/env bash
# A fuzzing campaign: every fuzz target (or those named) at the same time, each for SECONDS with
# WORKERS libFuzzer processes sharing its corpus, under nice, on copies of the targets so that a
# rebuild meanwhile changes nothing. At the end, one table: runs, executions a second per worker,
# the coverage (edges and features), the corpus and the largest input in it against the target's
# length, and what was found (out-of-memory, timeouts, crashes and broken invariants).
#
#   fuzz/fuzz_campaign.sh SECONDS WORKERS [TARGET...]
#   nohup fuzz/fuzz_campaign.sh 1800 1 > campaign.md 2> campaign.log &   # half an hour, in the background
#
# Corpora grow in build-fuzz/corpus/<target>/ from one campaign to the next; each run's logs are in
# build-fuzz/campaign/<target>/. A finding is written to fuzz/findings/, counted in the table, and
# the target goes on fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 2 || ! "$1" =~ ^[0-9]+$ || ! "$2" =~ ^[0-9]+$ || "$2" -lt 1 ]]; then
  echo "usage: fuzz/fuzz_campaign.sh SECONDS WORKERS [TARGET...]" >&2
  exit 2
fi
seconds=$1
workers=$2
shift 2
source fuzz/fuzz_targets.sh
chosen=("$@")
[[ ${#chosen[@]} -eq 0 ]] && chosen=("${fuzz_targets[@]}")
for target in "${chosen[@]}"; do
  [[ -n "${fuzz_max_len[$target]:-}" ]] || { echo "no fuzz target '$target' in fuzz/targets.txt" >&2; exit 2; }
done
vxl_build_fuzz_targets
python3 fuzz/fuzz_seeds.py build/run build-fuzz/seeds
mkdir -p fuzz/findings

thousands() { echo "$1" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta'; }

started=$(date -u +%H:%M)
pids=()
for target in "${chosen[@]}"; do
  folder="build-fuzz/campaign/$target"
  rm -rf "$folder"
  mkdir -p "$folder" "build-fuzz/corpus/$target" "fuzz/regressions/$target"
  cp "build-fuzz/fuzz/${target}_fuzz" "$folder/"
  echo "campaign: $target, $workers worker(s), ${seconds}s" >&2
  (
    cd "$folder"
    # Fork mode: WORKERS children share the corpus, and a finding is kept in fuzz/findings/ while the
    # run goes on to the end of its time.
    nice -n 10 "./${target}_fuzz" -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time="$seconds" -max_len="${fuzz_max_len[$target]}" -timeout=30 -rss_limit_mb=2048 \
      -artifact_prefix="$PWD/../../../fuzz/findings/$target-" "../../corpus/$target" "../../seeds/$target" \
      "../../../fuzz/regressions/$target" > campaign.log 2>&1 || true
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

echo "Campaign of $(date -u +%Y-%m-%d), ${seconds} s a target from $started UTC, $workers worker(s) a target, all targets at once:"
echo
echo "| target | runs | exec/s per worker | coverage (edges) | features | corpus | largest input / max_len | ooms/timeouts/crashes |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
for target in "${chosen[@]}"; do
  log="build-fuzz/campaign/$target/campaign.log"
  # The last status line of the fork mode: "#RUNS: cov: C ft: F corp: N exec/s E oom/timeout/crash: a/b/c time: Ts".
  status=$( (grep -E '^#[0-9]+: cov:' "$log" || true) | tail -1)
  runs=$(echo "$status" | sed -nE 's/^#([0-9]+):.*/\1/p')
  cov=$(echo "$status" | sed -nE 's/.* cov: ([0-9]+) .*/\1/p')
  ft=$(echo "$status" | sed -nE 's/.* ft: ([0-9]+) .*/\1/p')
  found=$(echo "$status" | sed -nE 's#.*oom/timeout/crash: ([0-9]+/[0-9]+/[0-9]+).*#\1#p')
  took=$(echo "$status" | sed -nE 's/.* time: ([0-9]+)s.*/\1/p')
  rate=$(( ${runs:-0} / (${took:-1} > 0 ? ${took:-1} : 1) / workers ))
  corpus=$(find "build-fuzz/corpus/$target" -type f | wc -l)
  largest=$(find "build-fuzz/corpus/$target" -type f -printf '%s\n' | sort -n | tail -1)
  printf '| %s | %s | %s | %s | %s | %s | %s / %s | %s |\n' "$target" "$(thousands "${runs:-0}")" \
    "$(thousands "$rate")" "$(thousands "${cov:-0}")" "$(thousands "${ft:-0}")" "$(thousands "$corpus")" \
    "$(thousands "${largest:-0}")" "$(thousands "${fuzz_max_len[$target]}")" "${found:-?}"
done
