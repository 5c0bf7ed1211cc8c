#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for a while on its corpus.
#   tests/fuzz/run-fuzzers.sh [seconds per target, default 600] [target name filter]
# New inputs go to build/fuzz/corpus/<target>; crashes to build/fuzz/crashes/<target>.
# Copy a crash into the target's corpus folder to keep it as a regression case.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
filter=${2:-}
./setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
while IFS=: read -r target corpus dictionary; do
  [ -n "$target" ] || continue
  if [ -n "$filter" ] && [[ "$target" != *"$filter"* ]]; then continue; fi
  bin=$(find build/fuzz -type f -name "$target" -perm -u+x | head -n 1)
  work=build/fuzz/corpus/$target crashes=build/fuzz/crashes/$target
  mkdir -p "$work" "$crashes"
  dict=()
  [ -n "$dictionary" ] && dict=(-dict="$dictionary")
  echo "== $target for ${seconds}s"
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "${dict[@]}" "$work" "$corpus" 2>&1 |
    grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Done' || true
done < build/fuzz/fuzzers.txt
