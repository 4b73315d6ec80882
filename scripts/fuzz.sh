#!/usr/bin/env bash
# Fuzzes every fuzz target for SECONDS each (60 unless given; as many at a time as there are
# cores), under ASan and UBSan, and merges the inputs that reach code its corpus does not into
# that corpus in the tree, which the test command replays. A crash or a leak fails the run and
# names the input that caused it; it is not added to the corpus until the fault is mended.
#   ./scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
./scripts/deps.sh
cmake --preset sanitized >/dev/null
cmake --build --preset fuzz
work=$PWD/build/sanitized/fuzz-runs
rm -rf "$work"
mkdir -p "$work"

fuzz_one() {  # fuzz_one PROGRAM CORPUS
  local name run
  name=$(basename "$1")
  run=$work/$name
  mkdir -p "$run/found" "$run/artifacts"
  # New inputs go to the first folder; the corpus is only read here.
  if ! "$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$run/artifacts/" "$run/found" "$2" >"$run/fuzz.log" 2>&1; then
    echo "$name: FAILED; the input is in $run/artifacts, the report in $run/fuzz.log"
    return 1
  fi
  local before after
  before=$(find "$2" -type f | wc -l)
  "$1" -merge=1 "$2" "$run/found" >"$run/merge.log" 2>&1 ||
    { echo "$name: the merge failed, see $run/merge.log"; return 1; }
  after=$(find "$2" -type f | wc -l)
  echo "$name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/fuzz.log" | cut -d' ' -f2)" \
    "runs, $((after - before)) inputs added to ${2#"$PWD"/}"
}

echo "Fuzzing each target for $seconds s"
failed=0
running=0
for entry in build/sanitized/fuzz-targets/*; do
  read -r program corpus <"$entry"
  if [ $running -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$program" "$corpus" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
