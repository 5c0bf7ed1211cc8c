#!/usr/bin/env bash
# One monkey run: the host program plays a script from the title's first frame on a fresh
# profile, and what it leaves is checked.
#   run-one.sh BUILD WORK SCRIPT          replays the script file
#   run-one.sh BUILD WORK SEED FRAMES     the script monkey_script makes of the seed
# BUILD is the sanitizer build (build/test); WORK is emptied and holds the run: script.txt,
# profiles/, out/, stdout.txt, stderr.txt and reached.txt. A script's line "# host options: ..."
# gives the host program's options for the run; "--download NAME" there names a download of the
# sample title in MONKEY_DOWNLOADS (default: the data tree's data/downloads that BUILD was
# configured with). The run fails when the host does not exit with 0 (a state leaving the heap
# short, a save not written), when a sanitizer reports, when it hangs (no frame played for
# MONKEY_STALL seconds, default 120: the run's sound, which grows with every frame, stops
# growing; or not finished within MONKEY_TIMEOUT seconds, default 3600), or when a save or the
# learning log reads back damaged. On failure the reasons are printed, one a line, and the status
# is 1. Last comes the line of the screens the run reached (reached.sh), also in reached.txt.
set -uo pipefail
if [[ $# -ne 3 && $# -ne 4 ]]; then
    echo "usage: run-one.sh BUILD WORK SCRIPT | run-one.sh BUILD WORK SEED FRAMES" >&2
    exit 2
fi
build=$(realpath "$1")
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 2
work=$(realpath "$work")
if [[ $# -eq 4 ]]; then
    "$build/tests/host/monkey/monkey_script" "$3" "$4" "$work/script.txt" || exit 2
else
    cp "$3" "$work/script.txt" || exit 2
fi
downloads=${MONKEY_DOWNLOADS:-$(sed -n 's/^GT_DATA_TREE:[A-Z]*=//p' "$build/CMakeCache.txt")/data/downloads}
options=()
read -ra planned < <(sed -n 's/^# host options://p' "$work/script.txt" | head -n 1)
for ((i = 0; i < ${#planned[@]}; i++)); do
    options+=("${planned[i]}")
    if [[ ${planned[i]} == --download && $((i + 1)) -lt ${#planned[@]} ]]; then
        i=$((i + 1))
        options+=("$downloads/${planned[i]}")
    fi
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
limit=${MONKEY_TIMEOUT:-3600}
stall=${MONKEY_STALL:-120}
# --foreground keeps the host in the caller's process group, where a stop reaches it.
(cd "$work" && exec timeout --foreground -k 10 "$limit" "$build/host/program/globetrotter-host" \
    --script script.txt --profiles profiles --out out "${options[@]}" >stdout.txt 2>stderr.txt) &
runner=$!
# On a loaded machine a frame may take long; a frame that never ends is a hang.
played=-1
since=$SECONDS
stalled=0
while kill -0 "$runner" 2>/dev/null; do
    sleep 1
    size=$(stat -c %s "$work/out/run.wav" 2>/dev/null || echo 0)
    if [[ $size != "$played" ]]; then
        played=$size
        since=$SECONDS
    elif ((SECONDS - since >= stall)); then
        stalled=1
        kill -TERM "$runner" 2>/dev/null
        break
    fi
done
wait "$runner"
status=$?
# The run's sound is of no use here and large.
rm -f "$work/out/run.wav"
reasons=()
if [[ $stalled -eq 1 ]]; then
    reasons+=("hang: no frame played for $stall seconds")
elif [[ $status -eq 124 || $status -eq 137 ]]; then
    reasons+=("hang: not finished within $limit seconds")
elif [[ $status -ne 0 ]]; then
    reasons+=("exit status $status")
fi
if grep -qE '^(==[0-9]+==ERROR: [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer)|runtime error: ' \
    "$work/stderr.txt"; then
    reasons+=("sanitizer: $(grep -m1 -E 'ERROR: [A-Za-z]+Sanitizer|runtime error: ' "$work/stderr.txt")")
fi
while IFS= read -r line; do
    reasons+=("heap: ${line#globetrotter-host: }")
done < <(grep -E '^globetrotter-host: state .* left the heap' "$work/stderr.txt")
while IFS= read -r line; do
    reasons+=("save: ${line#globetrotter-host: }")
done < <(grep -E '^globetrotter-host: (.* was not saved|not saved:)' "$work/stderr.txt")
if [[ -d "$work/profiles/player1" ]]; then
    damaged=$("$build/tests/host/monkey/monkey_check" "$work/profiles/player1")
    case $? in
        0) ;;
        1) while IFS= read -r line; do reasons+=("damaged: $line"); done <<<"$damaged" ;;
        *) reasons+=("the player's directory cannot be checked") ;;
    esac
fi
"$(dirname "$0")/reached.sh" "$work/stderr.txt" >"$work/reached.txt"
if [[ ${#reasons[@]} -eq 0 ]]; then
    cat "$work/reached.txt"
    exit 0
fi
printf '%s\n' "${reasons[@]}"
cat "$work/reached.txt"
exit 1
