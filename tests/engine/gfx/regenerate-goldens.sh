#!/usr/bin/env bash
# Makes the rendering tests' golden pictures anew from what the engine draws now. Run it on
# purpose only, when a frame is meant to look different; then look at every picture in golden/
# before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/goldens}
cd "$root"
cmake --preset test -B "$build" >/dev/null
cmake --build "$build" --target test_render test_text test_primitives test_pfx test_gui_render \
  test_badges test_land_view test_sample_globe test_game_state
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_render" --gtest_filter='GoldenFrameTest.*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_text" --gtest_filter='TextGoldenTest.*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_primitives" --gtest_filter='TrailGoldenTest.*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/pfx/test_pfx" --gtest_filter='ParticleGoldenTest.*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gui/test_gui_render" --gtest_filter='RenderTest.Golden*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/game/progress/test_badges" --gtest_filter='BadgeBoxRenderTest.*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/game/world/test_land_view" --gtest_filter='*Golden*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/game/world/test_sample_globe" --gtest_filter='*Golden*'
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/game/events/test_game_state" --gtest_filter='PauseTest.TheSampleDialogueAtRest'
echo "Look at every picture in $root/tests/engine/gfx/golden/, $root/tests/engine/pfx/golden/"
echo "$root/tests/engine/gui/golden/, $root/tests/game/progress/golden/ and"
echo "$root/tests/game/world/golden/, $root/tests/game/events/golden/pause_question.png before"
echo "committing it."
