#!/usr/bin/env bash
# Makes the host program's golden frames (the title's opening, the front end's hangar and menus,
# the quiz menu's second page, the learning demo's card, the playthrough's moments and its learning
# log's outline) anew from what the host program draws now. Run it on purpose only,
# when a frame is meant to look different; then look at every picture in golden/ before
# committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/goldens}
cd "$root"
cmake --preset test -B "$build" >/dev/null
cmake --build "$build" --target test_host_program
mkdir -p "$root/tests/host/program/golden"
LP_NUM_THREADS=0 GT_REGENERATE_GOLDENS=1 \
  "$build/tests/host/program/test_host_program" --gtest_filter='OpeningRunTest.Waiting*:HostProgramTest.TheMenusScript*:HostProgramTest.TheQuizScript*:LearningRunTest.TheScript*:PlaythroughRunTest.*'
echo "Look at every picture in $root/tests/host/program/golden/ before committing it."
