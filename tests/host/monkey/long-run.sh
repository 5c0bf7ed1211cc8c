#!/usr/bin/env bash
# The long monkey run: many seeds in parallel on the sanitizer build, each in a temporary
# profile of its own, keeping only the failures.
#   tests/host/monkey/long-run.sh [SEEDS] [JOBS] [FRAMES] [FIRST_SEED]
# (defaults 1000 seeds, half the processors, 12000 frames, seed 1: the opening and three or four
# of the menus' routes a seed). Builds what it runs in build/test first. A failing seed leaves out/monkey/failures/seed-N/: seed-N.txt (its script,
# ready to be copied into tests/host/monkey/regressions/), reason.txt, stderr-tail.txt and
# stdout.txt. Ends with a summary line: seeds run, failures, frames, wall time. Ctrl-C stops the
# runs under way (the host exits the title as the device does) and still prints the summary.
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seeds=${1:-1000}
jobs=${2:-$(( ($(nproc) + 1) / 2 ))}
frames=${3:-12000}
first=${4:-1}
for value in "$seeds" "$jobs" "$frames" "$first"; do
    if ! [[ $value =~ ^[0-9]+$ ]]; then
        echo "usage: long-run.sh [SEEDS] [JOBS] [FRAMES] [FIRST_SEED] (whole numbers)" >&2
        exit 2
    fi
done
build=$root/build/test
if [[ ! -d $build ]]; then
    echo "long-run.sh: no $build; configure it first: cmake --preset test" >&2
    exit 2
fi
cmake --build "$build" -j3 --target globetrotter-host monkey_script monkey_check >/dev/null || {
    echo "long-run.sh: the build failed: cmake --build $build --target globetrotter-host" \
        "monkey_script monkey_check" >&2
    exit 2
}
failures=$root/out/monkey/failures
mkdir -p "$failures"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gt-monkey.XXXXXX")
mkdir -p "$scratch/results"
export MONKEY_ROOT=$root MONKEY_BUILD=$build MONKEY_SCRATCH=$scratch MONKEY_FAILURES=$failures
export MONKEY_FRAMES=$frames

# One seed: its run in the scratch directory, kept under failures/ only when it fails.
one() {
    local seed=$1
    local work=$MONKEY_SCRATCH/seed-$seed
    [[ -e $MONKEY_SCRATCH/stop ]] && return 255
    local reasons
    reasons=$("$MONKEY_ROOT/tests/host/monkey/run-one.sh" "$MONKEY_BUILD" "$work" "$seed" \
        "$MONKEY_FRAMES")
    local status=$?
    # A run cut short by Ctrl-C is no failure of the title.
    [[ -e $MONKEY_SCRATCH/stop ]] && { rm -rf "$work"; return 255; }
    if [[ $status -ne 0 ]]; then
        local kept=$MONKEY_FAILURES/seed-$seed
        rm -rf "$kept" && mkdir -p "$kept"
        cp "$work/script.txt" "$kept/seed-$seed.txt"
        printf '%s\n' "${reasons:-run-one.sh status $status}" >"$kept/reason.txt"
        tail -n 200 "$work/stderr.txt" >"$kept/stderr-tail.txt" 2>/dev/null
        cp "$work/stdout.txt" "$kept/stdout.txt" 2>/dev/null
        echo "seed $seed FAILED: $(head -n 1 "$kept/reason.txt")"
        echo "  kept in $kept; to replay it in ./test.sh:" \
            "cp $kept/seed-$seed.txt $MONKEY_ROOT/tests/host/monkey/regressions/"
        echo fail >"$MONKEY_SCRATCH/results/$seed"
    else
        # How far the run went: into the front end, out of the title.
        {
            echo ok
            grep -q '^globetrotter-host: state front end:' "$work/stdout.txt" && echo front
            grep -q '^globetrotter-host: the title left' "$work/stdout.txt" && echo left
        } >"$MONKEY_SCRATCH/results/$seed"
    fi
    rm -rf "$work"
    return 0
}
export -f one

start=$(date +%s)
stopped=0
stop() {
    stopped=1
    touch "$scratch/stop"
    # The runs' own process group: xargs and the runs under way, nothing else.
    kill -TERM -- "-$runner" 2>/dev/null
}
# A process group of its own for the runs, so that a stop reaches each of them.
set -m
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -n 1 bash -c 'one "$1"' one &
runner=$!
set +m
trap stop INT TERM
while kill -0 "$runner" 2>/dev/null; do
    wait "$runner" 2>/dev/null
done
# After a stop, the runs still exiting the title (saving as the device lets them) finish first.
while kill -0 -- "-$runner" 2>/dev/null; do
    sleep 0.2
done
trap - INT TERM
run=$(find "$scratch/results" -type f | wc -l)
failed=$(grep -lx fail -r "$scratch/results" | wc -l)
front=$(grep -lx front -r "$scratch/results" | wc -l)
left=$(grep -lx left -r "$scratch/results" | wc -l)
wall=$(( $(date +%s) - start ))
rm -rf "$scratch"
[[ $stopped -eq 1 ]] && echo "long-run.sh: stopped"
printf 'monkey: %d seeds run (%d-%d asked), %d failures, %d frames scripted, wall time %dm%02ds (%d runs reached the front end, %d left the title early)\n' \
    "$run" "$first" $((first + seeds - 1)) "$failed" $((run * frames)) $((wall / 60)) \
    $((wall % 60)) "$front" "$left"
[[ $failed -eq 0 && $stopped -eq 0 ]]
