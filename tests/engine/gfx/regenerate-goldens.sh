#!/usr/bin/env bash
# Makes the rendering tests' golden pictures anew from what the engine draws now. Run it on
# purpose only, when a frame is meant to look different; then look at every picture in golden/
# before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/goldens}
cd "$root"
cmake --preset test -B "$build" >/dev/null
cmake --build "$build" --target test_render test_text test_primitives test_pfx
LP_NUM_THREADS=1 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_render" --gtest_filter='GoldenFrameTest.*'
LP_NUM_THREADS=1 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_text" --gtest_filter='TextGoldenTest.*'
LP_NUM_THREADS=1 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/gfx/test_primitives" --gtest_filter='TrailGoldenTest.*'
LP_NUM_THREADS=1 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/engine/pfx/test_pfx" --gtest_filter='ParticleGoldenTest.*'
echo "Look at every picture in $root/tests/engine/gfx/golden/ and $root/tests/engine/pfx/golden/"
echo "before committing it."
