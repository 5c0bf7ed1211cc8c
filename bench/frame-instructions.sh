#!/usr/bin/env bash
# Instructions per frame of our own code, Mesa's apart, for one view: "land-demo" (bench_land: the
# land view alone), "globe" or "land" (bench_game: the game state on the globe, or in Europe's land
# view with the plane and the mission's hazards). The program (release preset) plays N frames
# inside its frame function under callgrind, which collects only inside that function and keeps
# each thread apart (Mesa's rasteriser thread is not ours). In the game
# thread's profile, every call from outside Mesa into Mesa (libGL*, libEGL, libglapi, libgallium,
# the DRI driver, LLVM, and the code in no object: GL's dispatch stubs, llvmpipe's generated code)
# is taken off with all it cost inclusively; what is left,
# divided by N, is ours (the C and C++ libraries included where our code calls them). Printed
# with its share of the device's budget of 1.5 million instructions a frame.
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
awk -v frames="$frames" -v budget="$budget" -v view="$view" '
  # Names are compressed: "(id) name" the first time, "(id)" after.
  function name(field, kind,    id, rest) {
    if (match(field, /^\([0-9]+\)/)) {
      id = substr(field, 2, RLENGTH - 2)
      rest = substr(field, RLENGTH + 1)
      sub(/^ /, "", rest)
      if (rest != "") { names[kind, id] = rest }
      return names[kind, id]
    }
    return field
  }
  # Code in no object ("???") counts as Mesa: the dispatch stubs of the GL entry points and the
  # code llvmpipe generates.
  function mesa(object) {
    return object == "???" ||
      object ~ /(libGL|libGLES|libEGL|libglapi|libgallium|_dri\.so|libLLVM|libgbm|libdrm)/
  }
  /^ob=/ { object = name(substr($0, 4), "ob"); next }
  /^cob=/ { callee = name(substr($0, 5), "ob"); has_callee = 1; next }
  /^calls=/ { in_call = 1; next }
  /^(fl|fi|fe|fn|cfi|cfl|cfn)=/ { next }
  /^totals:/ { total = $2; next }
  /^summary:/ { if (total == "") total = $2; next }
  /^[0-9+*-]/ {
    if (in_call) {
      target = has_callee ? callee : object
      if (!mesa(object) && mesa(target)) { inside_mesa += $2 }
      in_call = 0
      has_callee = 0
    }
    next
  }
  END {
    if (total == "" || total == 0) { print "no instructions collected" > "/dev/stderr"; exit 1 }
    ours = (total - inside_mesa) / frames
    printf "%s frame over %d frames: %.0f instructions of ours a frame (%.0f in Mesa), %.2f of the device budget of %d\n", \
      view, frames, ours, inside_mesa / frames, ours / budget, budget
  }
' "$profile"
