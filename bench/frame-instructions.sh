#!/usr/bin/env bash
# Instructions per frame of our own code, Mesa's apart, for one view: "land-demo" (bench_land: the
# land view alone), "globe" or "land" (bench_game: the game state on the globe, or in Europe's land
# view with the plane and the mission's hazards). The program (release preset) plays N frames
# inside its frame function under callgrind, which collects only inside that function and keeps
# each thread apart (Mesa's rasteriser thread is not ours). In the game
# thread's profile, Mesa's share is taken off as bench/ours.awk does (every call from outside Mesa
# into Mesa, with all it cost inclusively); what is left, divided by N, is ours. Printed with its
# share of the device's budget of 1.5 million instructions a frame.
#
#   bench/frame-instructions.sh land-demo|globe|land [frames]
#   (default 100 frames; build/release must be built)
set -euo pipefail
cd "$(dirname "$0")/.."
view=${1:-}
frames=${2:-100}
case $view in
  land-demo) bench=build/release/bench/bench_land; collect=land_bench_frames; args=(--frames "$frames") ;;
  globe|land) bench=build/release/bench/bench_game; collect=game_bench_frames; args=(--frames "$frames" "$view") ;;
  *) echo "usage: bench/frame-instructions.sh land-demo|globe|land [frames]" >&2; exit 2 ;;
esac
budget=1500000
if [[ ! -x $bench ]]; then
  echo "$bench is missing: cmake --preset release && cmake --build --preset release --target ${bench##*/}" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LP_NUM_THREADS=1 valgrind --tool=callgrind --separate-threads=yes --toggle-collect=$collect \
  --callgrind-out-file="$work/callgrind.out" "$bench" "${args[@]}" >"$work/run.log" 2>&1 || {
  echo "valgrind failed; the end of its log:" >&2
  tail -n 20 "$work/run.log" >&2
  exit 1
}
# The game thread is thread 1.
profile=$(ls "$work"/callgrind.out*-01 2>/dev/null | head -n 1)
if [[ -z $profile ]]; then
  profile="$work/callgrind.out"
fi
read -r total inside_mesa _ < <(awk -f bench/ours.awk "$profile")
if [[ $total == 0 ]]; then
  echo "no instructions collected" >&2
  exit 1
fi
awk -v frames="$frames" -v budget="$budget" -v view="$view" -v total="$total" \
  -v inside_mesa="$inside_mesa" 'BEGIN {
  ours = (total - inside_mesa) / frames
  printf "%s frame over %d frames: %.0f instructions of ours a frame (%.0f in Mesa), %.2f of the device budget of %d\n", \
    view, frames, ours, inside_mesa / frames, ours / budget, budget
}'
