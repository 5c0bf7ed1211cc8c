#!/usr/bin/env bash
# Whether the seeds' runs reached every screen between them: reads WORK/seed-N/reached.txt of
# seeds 1 to SEEDS (run-one.sh writes them) and names each screen no run reached.
#   coverage.sh RUNS SEEDS
set -uo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: coverage.sh RUNS SEEDS" >&2
    exit 2
fi
screens=("main menu" "game menu" "adventure globe" "mission events" "mission minigame"
    "explorer mode" "quiz menu" "quiz" "balloon derby" "training" "headquarters" "journal"
    "badges" "micromods" "options" "expansions" "credits" "quit question")
reached=""
for ((seed = 1; seed <= $2; seed++)); do
    file=$1/seed-$seed/reached.txt
    if [[ ! -f $file ]]; then
        echo "seed $seed has no run: $file"
        exit 1
    fi
    echo "seed $seed $(cat "$file")"
    reached+=", $(sed 's/^reached: //' "$file"),"
done
missing=()
for screen in "${screens[@]}"; do
    [[ $reached == *", $screen,"* ]] || missing+=("$screen")
done
if [[ ${#missing[@]} -ne 0 ]]; then
    printf 'no seed reached: %s\n' "${missing[@]}"
    exit 1
fi
echo "every screen reached"
