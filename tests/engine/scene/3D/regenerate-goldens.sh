#!/usr/bin/env bash
# Makes the 3D scene tests' golden pictures anew from what the engine draws now. Run it on
# purpose only, when a frame is meant to look different; then look at every picture in golden/
# before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
build=${1:-$root/build/goldens}
cd "$root"
cmake --preset test -B "$build" >/dev/null
cmake --build "$build" --target test_scene3d_golden
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 "$build/tests/engine/scene/3D/test_scene3d_golden"
echo "Look at every picture in $root/tests/engine/scene/3D/golden/ before committing it."
