#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample title: the game module loaded and driven
# by the host program as the device's application manager does.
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
host=build/dev/host/program/globetrotter-host
echo "The module's only dynamic export:"
nm -D --defined-only build/dev/game/libglobetrotter.so | sed 's/^/  /'
echo
# The module from start-up, headless (Mesa's surfaceless EGL). The device's state comes from
# out/profiles/host-settings.txt, made with defaults on the first run. The first three seconds:
# the studio logo, then the title screen fading in.
$host out/frame.png
echo "The last of three seconds is out/frame.png (the title fading in), its sound out/frame.wav."
echo
# The opening as a child who waits sees it: the logo, the title with its prompt (then A), the
# whole slideshow with its music, then the front end.
$host --script host/program/scripts/opening.txt --out out/opening
echo "The opening: out/opening/logo.png, out/opening/title.png (the prompt in its blue),"
echo "out/opening/slide.png (a slide fading into the next) and out/opening/menu.png (the front"
echo "end after the slideshow's end); its sound out/opening/run.wav."
echo
# The opening skipped with A, and with taps: the logo at once, the title once its prompt shows,
# the slideshow on its first slide.
$host --script host/program/scripts/opening-skip.txt --out out/skip
$host --script host/program/scripts/opening-tap.txt --out out/tap
echo "Skipped with A (out/skip/) and with taps (out/tap/): ignored.png (the title before its"
echo "prompt, a press ignored), slide.png, skipping.png (the slide's two-second fade), menu.png."
echo
# The sample script: the opening skipped, the loading picture, the menu, a zone chosen as the
# headquarters (the game save is written), Home leaving the title.
$host --script host/program/scripts/module.txt --out out
echo "The scripted frames are out/loading.png (the loading picture while the front end is"
echo "built), out/menu.png and out/chosen.png; the sound is out/run.wav. The game save:"
sed 's/^/  /' out/profiles/player1/gamesave.save
echo
echo "The next start reads the save back:"
$host --script host/program/scripts/opening-skip.txt --out out/next 2>&1 | grep 'headquarters' |
  sed 's/^/  /'
echo
echo "The guest (player 3) saves during the run and leaves nothing behind:"
$host --player 3 --script host/program/scripts/module.txt --out out/guest 2>&1 |
  grep -E 'GameData::Save|Clearing Save Data' | sed 's/^/  /'
ls out/profiles/localdata/*/gamesave.save 2>/dev/null || echo "  no guest save in out/profiles/localdata"
echo
# The learning log of one run of the sample script, in profiles of its own so that the log holds
# that run alone, as tools/logview prints it: the title scope opened and closed.
rm -rf out/learning
$host --script host/program/scripts/module.txt --profiles out/learning --out out/learning \
  >/dev/null 2>&1
echo "The learning log of that run (out/learning/player1/learninglog.jsonl) as an outline:"
build/dev/tools/logview/logview out/learning/player1/learninglog.jsonl | sed 's/^/  /'
echo
# The engine's own demo of the sample title, played from its input script (a tap, a button, a
# drag, the passport screen with a name typed), headless.
$host --engine-demo --script host/program/scripts/sample.txt --out out/demo
echo "The engine demo's scripted frames are out/demo/tapped.png, out/demo/dragging.png,"
echo "out/demo/settled.png, out/demo/chosen.png (the menu's first button chosen: see the \"menu"
echo "calls\" line, which opens the passport), out/demo/passport.png (a name typed) and"
echo "out/demo/done.png (its button: see the \"passport calls\" line); its sound is"
echo "out/demo/run.wav. --language FRENCH shows the demo in French."
echo "To try the title in a window: $host --window (the engine's demo: --engine-demo --window)"
