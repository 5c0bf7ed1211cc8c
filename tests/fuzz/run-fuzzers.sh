#!/usr/bin/env bash
# Builds the fuzz preset and runs the fuzz targets for a while on their corpora, a few at a time,
# each a single process at low priority (the machine is shared).
#   tests/fuzz/run-fuzzers.sh [seconds per target, default 600] [target name filter]
#                             [targets at once, default 3]
# The filter is an extended regular expression, e.g. "archive|preload".
# New inputs go to build/fuzz/corpus/<target>, crashes to build/fuzz/crashes/<target>, the whole
# output to build/fuzz/logs/<target>.log. Each target runs with its own -max_len and dictionary
# (gt_add_fuzzer). Copy a crash into the target's corpus folder to keep it as a regression case.
#   tests/fuzz/run-fuzzers.sh merge [target name filter]
# adds to each committed corpus the inputs of build/fuzz/corpus/<target> that reach code it does
# not (edges only, not hit counts, so that the corpus and its replay stay small).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
filter=${2:-}
parallel=${3:-3}
./setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4
mkdir -p build/fuzz/logs

if [ "$seconds" = merge ]; then
  while IFS='|' read -r target corpus max_len _; do
    [ -n "$target" ] && [ -d "build/fuzz/corpus/$target" ] || continue
    if [ -n "$filter" ] && ! [[ "$target" =~ $filter ]]; then continue; fi
    bin=$(find build/fuzz -type f -name "$target" -perm -u+x | head -n 1)
    echo "== $target"
    nice -n 10 "$bin" -merge=1 -use_counters=0 -max_len="$max_len" "$corpus" \
      "build/fuzz/corpus/$target" 2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || true
  done <build/fuzz/fuzzers.txt
  exit 0
fi

run() {
  local target=$1 corpus=$2 max_len=$3 dict=$4
  local bin work=build/fuzz/corpus/$1 crashes=build/fuzz/crashes/$1 log=build/fuzz/logs/$1.log
  bin=$(find build/fuzz -type f -name "$target" -perm -u+x | head -n 1)
  mkdir -p "$work" "$crashes"
  local options=(-max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1
    -artifact_prefix="$crashes/")
  [ -z "$dict" ] || options+=(-dict="$dict")
  # UBSan's reports stop the run (-fno-sanitize-recover=all) and come with a stack.
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 nice -n 10 "$bin" "${options[@]}" \
    "$work" "$corpus" >"$log" 2>&1 || true
  {
    echo "== $target (${seconds}s, -max_len=$max_len)"
    grep -E 'runtime error:|ERROR:|SUMMARY:|^artifact_prefix|Test unit written|stat::number_of_executed_units|stat::average_exec_per_sec|^Done' "$log" || true
  }
}

while IFS='|' read -r target corpus max_len dict _; do
  [ -n "$target" ] || continue
  if [ -n "$filter" ] && ! [[ "$target" =~ $filter ]]; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run "$target" "$corpus" "$max_len" "$dict" &
done <build/fuzz/fuzzers.txt
wait
