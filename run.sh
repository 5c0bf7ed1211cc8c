#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample title headless.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
echo
echo "Built (build/dev):"
find build/dev -maxdepth 4 -type f \( -name '*.a' -o -name '*.so' -o -perm -u+x \) \
  ! -path '*/CMakeFiles/*' | sort | sed 's/^/  /'
echo
# Until the game module exists, the host program draws one frame of the sample title through
# the engine (headless: Mesa's surfaceless EGL) and saves it.
build/dev/host/program/globetrotter-host out/frame.png
echo "The frames are in $(pwd)/out/frame.png and out/frame-later.png (320x240 PNG, a quarter"
echo "second apart: the fade goes on and the windmill turns); the run's sound (music, a chime and"
echo "two spoken lines, five seconds) is out/frame.wav."
echo
# The same title played from an input script (a tap, a button, a drag), headless.
build/dev/host/program/globetrotter-host --script host/program/scripts/sample.txt --out out
echo "The scripted frames are out/tapped.png, out/dragging.png, out/settled.png,"
echo "out/chosen.png (the menu's first button chosen: see the \"menu calls\" line, which opens the"
echo "passport), out/passport.png (a name typed) and out/done.png (its button: see the"
echo "\"passport calls\" line); its sound is out/run.wav (the tap chimes, the A button drops a"
echo "coin, the drag's touch chimes again). --language FRENCH shows the title in French."
echo "To try the title in a window: build/dev/host/program/globetrotter-host --window"
