#!/usr/bin/env bash
# Every state and game mode of a child's playthrough against the device's budgets, on the release
# build: the host scripts (host/program/scripts/) played by bench_states (bench/StateBench.cpp),
# each on a fresh profile, and one table printed with a row per state, game mode and view:
#
# - peak heap: the most of the 7 MiB master heap in use, against 80% of it. A state's figure is
#   the module's own debug line at the state's end ("StateManager: heap after ..."), the most
#   over every run; a game state's view (globe, land) is bench_states' per-frame watch of the
#   heap (mem::Heap::Alloc wrapped), each frame counted to the view it ends in.
# - instructions a frame: our own code's, Mesa's taken off (bench/ours.awk), against 1.5
#   million; the worst frame and the median. The runs go again under callgrind, instrumented
#   only in windows of steady frames (the first 10 of each state, mode and view, then 10 every 20
#   seconds), one dump a frame; frames of a change of state are left out (the change is timed
#   instead), a switch between the globe and the land view inside the game state is not.
# - change: the time of each change into the state (the update that ends the old state and
#   loads the loading picture, and the one that builds the new state and runs its first update;
#   the loading picture's frames between are left out) against reading and decoding the same
#   bytes of the archive entries the change read with liblzma alone; the worst ratio, against
#   1.3, by wall time, by processor time and, from the callgrind runs, by instructions: ours
#   in the change's updates, Mesa's taken off, against liblzma's alone (a figure a loaded
#   machine does not move). The changes are listed one by one after the table.
#
#   bench/state-budgets.sh [--no-frames|--changes-only] [--keep DIR] [--frames-of "RUN..."] [run...]
#   bench/state-budgets.sh --report DIR
#   --no-frames  skips the callgrind runs (minutes each): heap and the changes' times only
#   --changes-only  the callgrind runs count the changes alone, no frames (several times faster)
#   --keep DIR   leaves the raw records, the logs and callgrind's dumps in DIR
#   --report DIR prints the table again from what a run with --keep DIR left there
#   --frames-of "RUN..."  the runs played under callgrind (default: every run played)
#   run          the runs to play (default all): playthrough (when its script is there),
#                module menus mission hunt-explorer hunt-quiz quiz derby training journal
#                options micromods
# Build first: cmake --preset release && cmake --build build/release -j3 --target bench_states
# Up to three runs play at once under callgrind (GT_BENCH_JOBS overrides); the native runs, whose
# changes are timed, one at a time, three times each (GT_BENCH_REPEAT overrides): each change's
# figures are those of the pass with the median ratio. The heap's figures are the same every pass.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bench=build/release/bench/bench_states
scripts=host/program/scripts
frames=1
windows=--windows
keep=
report=
runs=()
frameRuns=()
while (($#)); do
  case $1 in
    --no-frames) frames=0 ;;
    --changes-only) windows= ;;
    --keep) keep=$2; shift ;;
    --report) report=$2; shift ;;
    --frames-of) read -r -a frameRuns <<<"$2"; shift ;;
    -*) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
    *) runs+=("$1") ;;
  esac
  shift
done
play() {
  # Each run: its script and the device settings it needs.
  declare -A options=(
    [module]="" [menus]="" [mission]="" [hunt-explorer]="" [hunt-quiz]="--cheats on" [quiz]=""
    [derby]="" [training]="" [journal]="" [options]="--cheats on"
    [micromods]="--download build/dev/data/downloads/theme-moon"
  )
  # A whole playthrough's script, when there is one, plays first.
  if [[ -f $scripts/playthrough.txt ]]; then
    options[playthrough]=""
  fi
  if ((${#runs[@]} == 0)); then
    [[ -v options[playthrough] ]] && runs=(playthrough)
    runs+=(module menus mission hunt-explorer hunt-quiz quiz derby training journal options micromods)
  fi
  for run in "${runs[@]}"; do
    if [[ ! -v options[$run] || ! -f $scripts/$run.txt ]]; then
      echo "state-budgets: no run $run" >&2
      exit 2
    fi
  done
  if [[ ! -x $bench ]]; then
    echo "$bench is missing: cmake --preset release && cmake --build build/release -j3 --target bench_states" >&2
    exit 1
  fi
  if [[ -n $keep ]]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
  else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
  fi
  jobs=${GT_BENCH_JOBS:-3}
  repeat=${GT_BENCH_REPEAT:-3}

  # The device settings of a run, from the list of runs.
  settings() {
    awk -v run="$1" '$1 == run { $1 = ""; sub(/^ /, ""); print }' "$work/runs"
  }

  # One native run (the Nth of the run): the records on standard output, the module's debug lines
  # on standard error.
  native() {
    local run=$1 n=$2
    # shellcheck disable=SC2046
    if ! "$root/$bench" --script "$root/$scripts/$run.txt" $(settings "$run") \
        >"$work/$run.records.$n" 2>"$work/$run.log.$n"; then
      echo "state-budgets: the $run run failed; the end of its log:" >&2
      tail -n 20 "$work/$run.log.$n" >&2
      return 1
    fi
  }

  # One callgrind run, then our share of each frame's dump of the game thread (thread 1):
  # "frame STATE MODE VIEW N OURS" lines in RUN.frames; and of each change's dump ("change N
  # OURS") and of liblzma's pass over its entries ("lzma N INSTRUCTIONS") in RUN.changes.
  # The driver draws in the game thread (LP_NUM_THREADS=0), inside our calls into it: with a
  # drawing thread of its own, busy since the last frame's flush, callgrind wrote a change's dump
  # for that thread alone and the game thread's costs were lost.
  callgrind() {
    local run=$1
    mkdir -p "$work/$run.cg"
    # shellcheck disable=SC2046
    if ! LP_NUM_THREADS=0 valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes \
        --compress-strings=no --callgrind-out-file="$work/$run.cg/out" "$root/$bench" --script "$root/$scripts/$run.txt" \
        $(settings "$run") $windows >"$work/$run.cg.records" 2>"$work/$run.cg.log"; then
      echo "state-budgets: the $run run under callgrind failed; the end of its log:" >&2
      tail -n 20 "$work/$run.cg.log" >&2
      return 1
    fi
    : >"$work/$run.frames"
    : >"$work/$run.changes"
    local dump
    for dump in "$work/$run.cg"/out.*-01; do
      [[ -e $dump ]] || continue
      awk -f "$root/bench/ours.awk" "$dump" | awk -v frames="$work/$run.frames" \
        -v changes="$work/$run.changes" '
        $3 == "frame" { print "frame", $4, $5, $6, $7, $1 - $2 >>frames }
        $3 == "change" { print "change", $4, $1 - $2 >>changes }
        $3 == "lzma" { print "lzma", $4, $1 >>changes }'
    done
    if [[ -z $keep ]]; then
      rm -rf "$work/$run.cg"
    fi
  }
  export -f settings native callgrind
  export root bench scripts work keep windows
  for run in "${runs[@]}"; do
    echo "$run ${options[$run]}"
  done >"$work/runs"

  for run in "${runs[@]}"; do
    for ((n = 1; n <= repeat; n++)); do
      echo "state-budgets: playing $run ($n of $repeat)" >&2
      native "$run" "$n"
    done
  done
  if ((${#frameRuns[@]} == 0)); then
    frameRuns=("${runs[@]}")
  fi
  if ((frames)); then
    echo "state-budgets: playing ${frameRuns[*]} under callgrind, $jobs at a time" >&2
    printf '%s\n' "${frameRuns[@]}" | xargs -P "$jobs" -I{} bash -c 'callgrind "$1"' _ {}
  fi

}

if [[ -n $report ]]; then
  work=$(cd "$report" && pwd)
  read -r -a runs <<<"$(awk '{ printf "%s ", $1 }' "$work/runs")"
else
  play
fi

# All records in one stream: "heap STATE MODE PEAK" from the debug lines, then the bench's own.
{
  for run in "${runs[@]}"; do
    sed -n 's/^StateManager: heap after \(.*\) (mode \(-\{0,1\}[0-9]*\)): peak \([0-9]*\) of.*/\1|\2|\3/p' \
      "$work/$run.log.1" | awk -F'|' '{ name = $1; gsub(/ /, "-", name); print "heap", name, $2, $3 }'
    grep '^view ' "$work/$run.records.1" || true
    # The Ith change of every pass: the pass whose ratio is the median; then the Ith change's
    # instructions under callgrind and liblzma's on its entries, when there are both.
    for records in "$work/$run".records.*; do
      awk '$1 == "change" { i++; print i, ($8 > 0 ? $5 / $8 : 0), $0 }' "$records"
    done | sort -k1,1n -k2,2g | awk -v changes="$work/$run.changes" '
      BEGIN {
        while ((getline line <changes) > 0) {
          split(line, field, " ")
          if (field[1] == "change") ours[field[2]] = field[3]
          if (field[1] == "lzma") lzma[field[2]] = field[3]
        }
      }
      { i = $1; line = $0; sub(/^[^ ]+ [^ ]+ /, "", line); lines[i, ++count[i]] = line }
      END {
        for (i = 1; i in count; i++) {
          counted = (i in ours && lzma[i] > 0) ? " " ours[i] " " lzma[i] : ""
          print lines[i, int((count[i] + 1) / 2)] counted
        }
      }'
    if [[ -f $work/$run.frames ]]; then
      cat "$work/$run.frames"
    fi
  done
} >"$work/all"

# The median and the worst frame of each row (a game mode's row over both views, too), from the
# frames sorted by row and instructions.
{
  awk '$1 == "frame" { print $2, $3, $4, $6; if ($2 == "game") print $2, $3, "all", $6 }' \
    "$work/all"
} | sort -k1,1 -k2,2n -k3,3 -k4,4n | awk '
  function flush() {
    if (n > 0) { print "instr", key, values[int((n + 1) / 2)], values[n], n }
    n = 0
  }
  { row = $1 " " $2 " " $3; if (row != key) { flush(); key = row } values[++n] = $4 }
  END { flush() }
' >"$work/instructions"

cat "$work/instructions" "$work/all" | awk -v date="$(date -u +%Y-%m-%d)" '
  BEGIN {
    heapBudget = 7 * 1048576 * 0.8; instrBudget = 1500000
    mode[-1] = ""; mode[0] = "mission"; mode[1] = "quiz"; mode[2] = "explorer"
    mode[3] = "training"; mode[4] = "headquarters"; mode[5] = "derby"
  }
  $1 == "instr" { median[$2, $3, $4] = $5; worst[$2, $3, $4] = $6; count[$2, $3, $4] = $7 }
  $1 == "heap" {
    key = ($2 == "game") ? $2 SUBSEP $3 SUBSEP "all" : $2 SUBSEP "-1" SUBSEP "-"
    if ($4 > heap[key]) heap[key] = $4
  }
  $1 == "view" { key = $2 SUBSEP $3 SUBSEP $4; if ($5 > heap[key]) heap[key] = $5 }
  $1 == "change" {
    to = ($3 == "game") ? $3 SUBSEP $4 SUBSEP "all" : $3 SUBSEP "-1" SUBSEP "-"
    ratio = $8 > 0 ? $5 / $8 : 0
    cpu = $11 > 0 ? $10 / $11 : 0
    if (!(to in changeRatio) || ratio > changeRatio[to]) { changeRatio[to] = ratio; changeCpu[to] = cpu }
    changes[to]++
    pair = $2 " -> " $3 (($3 == "game") ? " (" mode[$4] ")" : "")
    if (!(pair in pairRatio) || ratio > pairRatio[pair]) {
      pairRatio[pair] = ratio
      pairLine[pair] = sprintf("%-34s %7.1f %7.1f %5d %9d %7.1f %6.2f %6.2f", pair, $5 / 1000, \
        $9 / 1000, $6, $7, $8 / 1000, ratio, cpu)
    }
    # By instructions, the worst of each kind apart: the figure holds from pass to pass.
    if ($13 > 0) {
      instr = $12 / $13
      if (!(to in changeInstr) || instr > changeInstr[to]) changeInstr[to] = instr
      if (!(pair in pairInstr) || instr > pairInstr[pair]) {
        pairInstr[pair] = instr
        pairCounts[pair] = sprintf(" %7.1f %7.1f %6.2f", $12 / 1e6, $13 / 1e6, instr)
      }
    }
    if (!(pair in seenPair)) { seenPair[pair] = 1; pairs[++pairCount] = pair }
  }
  function cell(value, budget) {
    return value == "" ? sprintf("%17s", "-") : sprintf("%10d (%3.0f%%)", value, 100 * value / budget)
  }
  function row(label, key,    ratio) {
    ratio = (key in changeRatio) ? sprintf("%5.2f (%5.2f)", changeRatio[key], changeCpu[key]) : "    -"
    if (key in changeInstr) ratio = ratio sprintf(" %5.2f", changeInstr[key])
    printf "%-22s %s %s %s  %s\n", label, cell(heap[key], heapBudget), cell(worst[key], instrBudget), \
      cell(median[key], instrBudget), ratio
  }
  END {
    printf "Budgets per state, measured %s on the release build\n", date
    printf "heap: peak bytes of the 7 MiB master heap (%% of the budget, 80%% of it); frames: our\n"
    printf "instructions a frame, Mesa apart (%% of 1.5 million); change: the worst change into the\n"
    printf "state against liblzma alone on its entries, wall time (processor time) and our\n"
    printf "instructions, Mesa apart, under callgrind; budget 1.3\n\n"
    printf "%-22s %17s %17s %17s  %s\n", "state / mode / view", "peak heap", "worst frame", \
      "median frame", "change"
    row("splash", "splash" SUBSEP "-1" SUBSEP "-")
    row("nis", "nis" SUBSEP "-1" SUBSEP "-")
    row("nis dialog", "nis-dialog" SUBSEP "-1" SUBSEP "-")
    row("front end", "front-end" SUBSEP "-1" SUBSEP "-")
    split("4 0 1 2 3 5", order, " ")
    for (i = 1; i <= 6; i++) {
      m = order[i]
      row("game: " mode[m] " (" m ")", "game" SUBSEP m SUBSEP "all")
      if (("game", m, "land") in count || ("game", m, "land") in heap) {
        row("  on the globe", "game" SUBSEP m SUBSEP "globe")
        row("  in the land view", "game" SUBSEP m SUBSEP "land")
      }
    }
    row("pause (over the game)", "pause" SUBSEP "-1" SUBSEP "-")
    printf "\nEach kind of change, its worst (ms; GL: of it in the GL driver'"'"'s uploads; the ratios:\n"
    printf "wall time, processor time; then, under callgrind, the worst by instructions: ours\n"
    printf "and liblzma'"'"'s alone in millions, and their ratio)\n"
    printf "%-34s %7s %7s %5s %9s %7s %6s %6s %7s %7s %6s\n", "change", "ms", "GL ms", "files", \
      "bytes", "lzma ms", "ratio", "cpu", "Minstr", "lzma Mi", "instr"
    for (i = 1; i <= pairCount; i++) print pairLine[pairs[i]] pairCounts[pairs[i]]
  }
'
