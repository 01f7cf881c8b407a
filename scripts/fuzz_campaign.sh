#!/usr/bin/env bash
# A fuzzing campaign: every fuzz target (or those named) at the same time, each for SECONDS with
# WORKERS libFuzzer processes sharing its corpus, under nice, on copies of the targets so that a
# rebuild meanwhile changes nothing. At the end, one table: runs, executions a second per worker,
# the coverage (edges and features), the corpus and the largest input in it against the target's length.
#
#   scripts/fuzz_campaign.sh SECONDS WORKERS [TARGET...]
#   nohup scripts/fuzz_campaign.sh 1800 1 > campaign.md 2> campaign.log &   # half an hour, in the background
#
# Corpora grow in build-fuzz/corpus/<target>/ from one campaign to the next; each run's logs are in
# build-fuzz/campaign/<target>/. A finding is written to fuzz/findings/ and marked in the table.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 2 || ! "$1" =~ ^[0-9]+$ || ! "$2" =~ ^[0-9]+$ || "$2" -lt 1 ]]; then
  echo "usage: scripts/fuzz_campaign.sh SECONDS WORKERS [TARGET...]" >&2
  exit 2
fi
seconds=$1
workers=$2
shift 2
source scripts/fuzz_targets.sh
chosen=("$@")
[[ ${#chosen[@]} -eq 0 ]] && chosen=("${fuzz_targets[@]}")
for target in "${chosen[@]}"; do
  [[ -n "${fuzz_max_len[$target]:-}" ]] || { echo "no fuzz target '$target' in fuzz/targets.txt" >&2; exit 2; }
done
vxl_build_fuzz_targets
python3 scripts/fuzz_seeds.py build/run build-fuzz/seeds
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
    # Each worker is a job of its own for the whole time; libFuzzer writes fuzz-N.log for each.
    nice -n 10 "./${target}_fuzz" -jobs="$workers" -workers="$workers" -max_total_time="$seconds" \
      -max_len="${fuzz_max_len[$target]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$PWD/../../../fuzz/findings/$target-" "../../corpus/$target" "../../seeds/$target" \
      "../../../fuzz/regressions/$target" > campaign.out 2>&1 || true
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

echo "Campaign of $(date -u +%Y-%m-%d), ${seconds} s a target from $started UTC, $workers worker(s) a target, all targets at once:"
echo
echo "| target | runs | exec/s per worker | coverage (edges) | features | corpus | largest input / max_len | findings |"
echo "|---|---:|---:|---:|---:|---:|---:|---|"
for target in "${chosen[@]}"; do
  folder="build-fuzz/campaign/$target"
  logs=("$folder"/fuzz-*.log)
  [[ -f "${logs[0]}" ]] || logs=("$folder/campaign.out")
  runs=0 rate=0 cov=0 ft=0
  for log in "${logs[@]}"; do
    r=$(awk '/^stat::number_of_executed_units/ {n = $2} END {print n + 0}' "$log")
    e=$(awk '/^stat::average_exec_per_sec/ {n = $2} END {print n + 0}' "$log")
    c=$( (grep -oE 'cov: [0-9]+' "$log" || true) | awk '$2 > n {n = $2} END {print n + 0}')
    f=$( (grep -oE 'ft: [0-9]+' "$log" || true) | awk '$2 > n {n = $2} END {print n + 0}')
    runs=$((runs + ${r:-0}))
    rate=$((rate + ${e:-0}))
    ((${c:-0} > cov)) && cov=$c
    ((${f:-0} > ft)) && ft=$f
  done
  corpus=$(find "build-fuzz/corpus/$target" -type f | wc -l)
  largest=$(find "build-fuzz/corpus/$target" -type f -printf '%s\n' | sort -n | tail -1)
  found=$( (grep -lE 'ERROR: |invariant broken|deadly signal|Test unit written' "${logs[@]}" 2>/dev/null || true) | wc -l)
  printf '| %s | %s | %s | %s | %s | %s | %s / %s | %s |\n' "$target" "$(thousands "$runs")" \
    "$(thousands $((rate / ${#logs[@]})))" "$(thousands "$cov")" "$(thousands "$ft")" "$(thousands "$corpus")" \
    "$(thousands "${largest:-0}")" "$(thousands "${fuzz_max_len[$target]}")" \
    "$([[ $found -eq 0 ]] && echo none || echo "see fuzz/findings/")"
done
