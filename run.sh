#!/usr/bin/env bash
# ./run.sh        installs what is missing, builds what the run needs and plays the sample title
#                 through headless from a fresh profile (host/program/scripts/playthrough.txt),
#                 then its next start; prints one screenful of what it made.
# ./run.sh --all  then plays every other script too, each into its own folder of out/.
# What each step prints (mostly the title's debug lines) goes to a log in out/.
set -euo pipefail
cd "$(dirname "$0")"
all=0
case "${1:-}" in
  --all) all=1 ;;
  "") ;;
  *) echo "usage: ./run.sh [--all]" >&2; exit 2 ;;
esac
./setup.sh
mkdir -p out
host=build/dev/host/program/globetrotter-host
theme=build/dev/data/downloads/theme-moon

# Runs a step whose output goes to out/NAME.log; when it fails, the end of the log is shown and
# the script stops.
logged() {
  local name=$1
  shift
  if ! "$@" >"out/$name.log" 2>&1; then
    echo "$* failed; the end of out/$name.log:" >&2
    tail -n 25 "out/$name.log" >&2
    exit 1
  fi
}

# One run of the host program, then the files it says it wrote.
run() {
  local name=$1
  shift
  logged "$name" "$host" "$@"
  grep -o 'globetrotter-host: wrote .*' "out/$name.log" | sed 's/^globetrotter-host: wrote /  wrote /'
}

# Each name of a save file beside its state, one a line: saved_states FILE NAME_KEY STATE_KEY.
saved_states() {
  paste -d' ' <(grep -o "$2 value=\"[^\"]*\"" "$1" | cut -d'"' -f2) \
    <(grep -o "$3 value=\"[0-9]\"" "$1" | cut -d'"' -f2) | sed 's/^/  /'
}

# The learning log of player 1 in a run's profiles, as tools/logview prints it.
outline() {
  build/dev/tools/logview/logview "$1/player1/learninglog.jsonl" | sed 's/^/  /'
}

# The learning log's games, one a line with each activity's result.
games() {
  build/dev/tools/logview/logview "$1/player1/learninglog.jsonl" | awk '
    BEGIN { name["MMM"] = "adventure"; name["QZM"] = "quizzes"; name["EXM"] = "explorer";
            name["TRM"] = "balloon race"; name["FF"] = "fact"; name["DM"] = "drag and match";
            name["SM"] = "scratch and match"; name["TQA"] = "beat the clock";
            name["TRB"] = "supply delivery"; name["TH"] = "treasure hunt" }
    /title started/ && started++ { print "  then the next start:" }
    /^ *[0-9.]+ +game "/ {
      match($0, /game "[^"]*"/); code = substr($0, RSTART + 6, RLENGTH - 7)
      line = sprintf("  %-14s", (code in name ? name[code] : code) ":"); sep = "" }
    /end of activity "/ {
      match($0, /"[^"]*": [a-z]+/); result = substr($0, RSTART + 1, RLENGTH - 1)
      split(result, part, /": /); area = (part[1] in name ? name[part[1]] : part[1])
      line = line sep area " " part[2]; sep = ", " }
    /end of game "/ { print (sep == "" ? line "played" : line) }'
}

# Counts the lines matching a pattern in a file (0 when none).
count() {
  grep -cE "$1" "$2" || true
}

# The module, the host program, the learning log's viewer and the sample title's data; no tests.
started=$SECONDS
# Both under the dev tree's lock, which a test tree bringing this tree's sample title up to date
# (./test.sh) also takes: one ninja at a time in the tree.
locked=(cmake -DTREE="$PWD/build/dev" -P cmake/TreeLock.cmake --)
logged configure "${locked[@]}" cmake --preset dev
logged build "${locked[@]}" cmake --build --preset dev -j "$(nproc)" --target globetrotter \
  globetrotter-host sample_data sample_sounds logview
steps=$(grep -cE '^\[[1-9][0-9]*/[0-9]+\]' out/build.log || true)
echo "Built in $((SECONDS - started)) s ($steps build steps; logs out/configure.log, out/build.log):"
echo "  the module build/dev/game/libglobetrotter.so (its one export: $(nm -D --defined-only \
  build/dev/game/libglobetrotter.so | awk '{print $3}' | paste -sd' ')), the host program $host,"
echo "  the sample title build/dev/data/data.arc"

# The sample title played through as a child plays it, from a fresh profile, with the moon
# garden theme installed: the README's tour. Then the next start from the same profile.
started=$SECONDS
rm -rf out/playthrough
logged playthrough "$host" --script host/program/scripts/playthrough.txt --download "$theme" \
  --profiles out/playthrough --out out/playthrough
logged playthrough-again "$host" --script host/program/scripts/playthrough-again.txt \
  --download "$theme" --profiles out/playthrough --out out/playthrough/again
echo "Played the title through headless in $((SECONDS - started)) s (the title's debug lines:"
echo "out/playthrough.log, out/playthrough-again.log):"
echo "  frames     out/playthrough/*.png ($(ls out/playthrough/*.png | wc -l) pictures named by their moment; 29 of them are the README's tour),"
echo "             out/playthrough/again/*.png ($(ls out/playthrough/again/*.png | wc -l), the next start)"
echo "  sound      out/playthrough/run.wav, out/playthrough/again/run.wav"
echo "  saves      out/playthrough/player1/*.save ($(ls out/playthrough/player1/*.save | wc -l) files, each with its whole copy, *.save.bak)"
echo "  learning   out/playthrough/player1/learninglog.jsonl (as an outline:"
echo "             build/dev/tools/logview/logview out/playthrough/player1/learninglog.jsonl)"
echo "What was played (the learning log's games and their activities):"
games out/playthrough
saves=out/playthrough/player1
echo "What the saves keep: missions complete $(count 'uiMissionState value="2"' $saves/missionsave.save), \
quizzes won $(count 'uiQuizState value="2"' $saves/quizsave.save), \
badges earned $(count '<bUnlocked value="1"/>' $saves/badgesave.save), explorer points \
$(grep -o 'm_uiNumExplorerPoints value="[0-9]*"' $saves/gamesave.save | cut -d'"' -f2)."
echo "To play it in a window (the mouse is the touch screen, the arrows the d-pad, Z = A, X = B,"
echo "H = Hint, Escape = Home; close the window to stop):"
echo "  rm -rf out/window && $host --window \\"
echo "    --script host/program/scripts/playthrough.txt --download $theme --out out/window --profiles out/window"
echo "  or without a script, to play yourself: $host --window --out out/play --profiles out/play"
if [ "$all" -eq 0 ]; then
  echo "Every other script: ./run.sh --all; every option: $host --help"
  exit 0
fi
echo

# The opening as a child who waits sees it: the logo, the title with its prompt (then A), the
# whole slideshow with its music, then on a fresh profile the guides' first story. The runs up to
# the guest's share the profiles in out/profiles, started fresh here.
rm -rf out/profiles
echo "The opening (out/opening.log): logo.png, title.png (the prompt in its blue), slide.png (a"
echo "slide fading into the next) and after.png (the guides' first story after the slideshow)."
run opening --script host/program/scripts/opening.txt --out out/opening
echo
# The opening skipped with A, and with taps: the logo at once, the title once its prompt shows,
# the slideshow on its first slide.
echo "Skipped with A (out/skip.log) and with taps (out/tap.log): ignored.png (the title before its"
echo "prompt, a press ignored), slide.png, skipping.png (the slide's two-second fade), after.png"
echo "(the story was seen in the first run, so the headquarters choice follows at once: its starry"
echo "sky, where the globe is about to grow)."
run skip --script host/program/scripts/opening-skip.txt --out out/skip
run tap --script host/program/scripts/opening-tap.txt --out out/tap
echo
# The sample script: the opening (and on a fresh profile the first story) skipped, Europe chosen
# as the headquarters on the globe (the game save is written), the loading picture, the main
# menu, Home and the quit question's Yes leaving the title.
echo "The sample script (out/module.log): chosen.png (Europe's title chosen as the headquarters on"
echo "the globe), loading.png (the loading picture while the front end is built), menu.png (the"
echo "main menu on the hangar's monitor), question.png (Home's quit question, Yes chosen), then the"
echo "title leaves. The game save:"
run module --script host/program/scripts/module.txt --out out
sed 's/^/  /' out/profiles/player1/gamesave.save
echo
echo "The next start reads the save back (out/next.log): a headquarters is stored, so the front end"
echo "(state 2) follows the opening, not the headquarters choice:"
logged next "$host" --script host/program/scripts/opening-skip.txt --out out/next
grep -E 'NisState: closed|Creating Main Menu' out/next.log | sed 's/^/  /'
echo
echo "The guest (player 3) saves during the run and leaves nothing behind (out/guest.log):"
logged guest "$host" --player 3 --script host/program/scripts/module.txt --out out/guest
grep -E 'GameData::Save|Clearing Save Data' out/guest.log | sed 's/^/  /'
ls out/profiles/localdata/*/*.save* 2>/dev/null || echo "  no guest save nor copy in out/profiles/localdata"
echo
# The game from the main menu, in profiles of its own: Play, then the game menu's Adventure row
# leads to the globe after the compass-rose story; Home opens the pause dialogue, No goes back to
# the globe, Yes leaves for the main menu.
rm -rf out/game
echo "The game from the menu (out/game.log): globe.png (mission mode's globe), pause.png (the pause"
echo "dialogue), no.png (back on the globe after No) and menu.png (the main menu after Yes)."
run game --script host/program/scripts/game.txt --profiles out/game --out out/game
echo
# The front end's menus on a fresh profile, in profiles of their own: every row of the game menu
# starts its mode and the pause dialogue's Yes leaves it; the quit question's No, then its Yes.
rm -rf out/menus
echo "The menus (out/menus.log): hangar.png (the hangar, its monitor coming up), main-menu.png,"
echo "game-menu.png, quit.png (the quit question); the modes started from the game menu:"
run menus --script host/program/scripts/menus.txt --profiles out/menus --out out/menus
grep -E 'NIS_CR_LINE_001|EMODE_GLOBE_001|Activator Found: |TrainingMode: ' out/menus.log |
  sed -e 's/.*NIS_CR_LINE_001.*/Adventure: the compass-rose story, then the globe/' \
    -e "s/.*EMODE_GLOBE_001.*/Explorer: explorer mode's globe/" -e 's/^ */  /'
echo
# The expansions menu with the islands pack installed (built beside data.arc), in profiles of
# their own: the pack switched on, the front end built again reading it.
rm -rf out/expansions
echo "The expansions menu (out/expansions.log): menu.png (the four packs, all off), switching.png"
echo "(the islands pack on while its line plays), switched.png (the front end built again from the"
echo "pack), main.png, game.png (the game menu, which the pack leaves as it is); the save's pack:"
run expansions --download "$PWD/build/dev/data/downloads/pack-islands" \
  --script host/program/scripts/expansions.txt --profiles out/expansions --out out/expansions
grep -o 'm_iPackMdlActive value="[^"]*"' out/expansions/player1/gamesave.save | sed 's/^/  /'
echo
# The journal from the main menu on a fresh profile, in profiles of its own: the ranking page
# during the first visit's introduction, a card's page, and B back to the main menu.
rm -rf out/journal
echo "The journal (out/journal.log): main-menu.png, ranking.png (the ranking page: no points, every"
echo "rank locked), card.png (the first card's page, not yet found), menu.png (back on the main menu)."
run journal --script host/program/scripts/journal.txt --profiles out/journal --out out/journal
echo
# A mission from the menu on a fresh profile, in profiles of its own: the globe's tutorial, a drag
# to Europe, a mission chosen, the zoom into the land view, the mission's events (the flight to
# its target first), back on the globe, where the next group is open; then a second mission, the
# castle's, with all four minigames. Then the headquarters chosen on the globe on a fresh profile.
rm -rf out/mission out/headquarters
echo "A mission from the menus (out/mission.log): headquarters.png (Europe chosen as the"
echo "headquarters), tutorial.png, globe-europe.png (tilted to Europe),"
echo "chosen.png (a mission chosen, the zoom button shown), loading.png, briefing.png,"
echo "flight.png (the flight: the target's radar ring, the compass), crate-drop.png (the crate on"
echo "its parachute), scratch-match.png, scratched.png, matched.png (the first mission's scratch and"
echo "match), debriefing.png, back.png (the globe again), chosen-again.png, flight-again.png,"
echo "picture.png (the second flight's picture of the castle), fact.png (the second mission's"
echo "fact screen), drag-match.png, dragging.png, flags-matched.png (its drag and match),"
echo "scratched-again.png (its scratch and match), beat-the-clock.png, road-built.png (its supply"
echo "delivery), complete.png (both Europe missions complete); the sound in out/mission/run.wav:"
run mission --script host/program/scripts/mission.txt --profiles out/mission --out out/mission
echo "The missions in the save (0 locked, 1 open, 2 complete):"
saved_states out/mission/player1/missionsave.save strMissionName uiMissionState
echo "The learning log of the mission run as an outline:"
outline out/mission
echo
# The minigames: the game menu's two training rows one after the other (scratch and match, supply
# delivery: drag and match and beat the clock have no training row), and a quiz of each of three
# from the quiz menu, on fresh profiles of their own.
rm -rf out/training out/quiz
echo "The game menu's two training rows (out/training.log): sm-tutorial.png, sm-question.png,"
echo "sm-scratched.png (the cover scratched), sm-play-again.png, menu-after-sm.png (the game"
echo "menu); sd-tutorial.png, sd-question.png, sd-dragging.png (the last road tile on its way),"
echo "sd-built.png (the road built), sd-drive.png (the truck on it), sd-play-again.png,"
echo "menu-after-sd.png:"
run training --script host/program/scripts/training.txt --profiles out/training --out out/training
grep -E 'TrainingMode: ' out/training.log | sed 's/^ */  /'
echo "A quiz of each minigame from the quiz menu (out/quiz.log): quizmenu-page2.png (the quiz"
echo "menu's second page), dm-tutorial.png, dm-question.png,"
echo "dm-stats.png (the quiz outro), tqa-tutorial.png, tqa-question.png, tqa-won.png,"
echo "tqa-stats.png, menu-after-tqa.png (the quiz menu), sm-tutorial.png, sm-question.png,"
echo "sm-scratched.png, sm-stats.png, menu.png (the quiz menu)."
run quiz --script host/program/scripts/quiz.txt --profiles out/quiz --out out/quiz
echo "The quizzes in the save (0 locked, 1 open, 2 complete):"
saved_states out/quiz/player1/quizsave.save strQuizName uiQuizState
echo "The learning log of the quiz run, its answers and hint:"
outline out/quiz
echo
# The treasure hunts: the globe's quiz from the quiz menu (every quiz opened and the quiz level
# raised on the cheats page).
rm -rf out/hunt-quiz
echo "The globe's treasure-hunt quiz (out/hunt-quiz.log): intro.png (the timer bar blinking),"
echo "question.png, wrong.png (a wrong title tapped), found.png (the timer running, one found),"
echo "outro.png, quiz-menu.png (the front end back on the quiz menu):"
run hunt-quiz --cheats on --script host/program/scripts/hunt-quiz.txt --profiles out/hunt-quiz \
  --out out/hunt-quiz
echo "The learning log of the hunt, its answers:"
outline out/hunt-quiz | grep -E 'TH|answer'
echo
# An explorer's hunt on the land: the explorer tutorial's treasure marker on a fresh profile.
rm -rf out/hunt-explorer
echo "An explorer's treasure hunt (out/hunt-explorer.log): tutorial.png (the explorer tutorial's"
echo "pen on the globe), globe-europe.png (tilted to Europe), fact.png (the globe's Eiffel Tower),"
echo "land.png (Europe's land view), marker.png (the treasure beside Poland), hunt.png (the timer"
echo "bar, the radar and its found plate), found.png, time-low.png, time-out.png, points.png (the"
echo "points box), end.png (the tutorial's end, the zoom button):"
run hunt-explorer --script host/program/scripts/hunt-explorer.txt --profiles out/hunt-explorer \
  --out out/hunt-explorer
grep -E 'Activator Found: |Kids in .*selected' out/hunt-explorer.log | sed 's/^/  /'
grep -o 'm_uiNumExplorerPoints value="[0-9]*"' out/hunt-explorer/player1/gamesave.save |
  sed 's/.*"\([0-9]*\)"/  explorer points in the save: \1/'
echo
echo "The headquarters chosen on the globe (out/headquarters.log): story.png (the guides' first"
echo "story, which leads to the choice), growing.png, globe.png, chosen.png (South America's"
echo "marker), menu.png (the main menu after B); the headquarters in the save:"
run headquarters --script host/program/scripts/headquarters.txt --profiles out/headquarters \
  --out out/headquarters
grep -o 'strHQLocation value="[^"]*"' out/headquarters/player1/gamesave.save | sed 's/^/  /'
echo
echo "The balloon race (out/derby.log): hangar.png (the biplane starting up in the hangar),"
echo "briefing.png, balloons.png (Asia's race in its tutorial: the front end built a second time"
echo "makes the race's draw Asia's), popped.png and streak.png (lead balloons popped in a row),"
echo "time-low.png, last-second.png, debriefing.png (the stats screen), menu.png (the game menu"
echo "after No); the race in its learning log:"
rm -rf out/derby
run derby --script host/program/scripts/derby.txt --profiles out/derby --out out/derby
outline out/derby
echo
# The options menu with the cheats on, in profiles of its own.
echo "The options menu (out/options.log): options.png (its rows with Cheats), cheats.png (the"
echo "locale switched, its row green), badges.png (the badges menu scrolled past its sixth row),"
echo "credits.png (the credits mid-roll):"
rm -rf out/options
run options --cheats on --script host/program/scripts/options.txt --profiles out/options \
  --out out/options
echo
# The vehicles-and-themes menu with the sample moon garden theme installed, in profiles of its own.
echo "The vehicles-and-themes menu (out/micromods.log): micromods.png (the menu on the monitor),"
echo "theme.png (the moon garden switched on, the monitor in its colours), back.png (B, the static):"
rm -rf out/micromods
run micromods --download build/dev/data/downloads/theme-moon \
  --script host/program/scripts/micromods.txt --profiles out/micromods --out out/micromods
echo
# The learning log of one run of the sample script, in profiles of its own so that the log holds
# that run alone, as tools/logview prints it: the title scope opened and closed.
rm -rf out/sample-log
logged sample-log "$host" --script host/program/scripts/module.txt --profiles out/sample-log \
  --out out/sample-log
echo "The learning log of that run (out/sample-log/player1/learninglog.jsonl) as an outline:"
outline out/sample-log
echo
# Progress by the cheats page, in profiles of its own: every adventure card earns the badge for
# every card; every badge shows in the badges menu and in the save.
rm -rf out/progress
echo "Progress by the cheats page (out/progress.log): badge.png (the pop-up of the badge for every"
echo "card), badge-gone.png (touched away), badge-final.png (the badges menu, every badge earned):"
logged progress "$host" --cheats on --script host/program/scripts/progress.txt \
  --profiles out/progress --out out/progress
grep -E 'earned badge' out/progress.log | sed 's/^/  /'
grep -cE '<bUnlocked value="1"/>' out/progress/player1/badgesave.save |
  sed 's/^/  badges earned in the save: /'
echo

# The engine's own demo of the sample title, played from its input script (a tap, a button, a
# drag, the passport screen with a name typed), headless.
echo "The engine demo's script (out/demo.log): tapped.png, dragging.png, settled.png, chosen.png"
echo "(the menu's Europe button chosen, which opens the passport), passport.png (a name typed),"
echo "done.png (its button) and meadow.png (Hint: the 2D meadow, its camera panned down so the sky lags"
echo "behind the hills, three taps picking). --language FRENCH shows the demo in French."
run demo --engine-demo --script host/program/scripts/sample.txt --out out/demo
grep -E 'menu calls|passport calls|scene picks' out/demo.log | sed 's/^globetrotter-host: /  /'
echo
# A zone's land view as the world will play it (--land-demo), flown over Europe by its script: a
# flip, a banking turn, the coin on the path collected, then the little white cloud.
echo "The land view of Europe (out/land.log): flip.png, turn.png (a banking turn), coin.png (the"
echo "coin collected, the points box with the new total), cloud.png (the poof, out of control) and"
echo "recovering.png. What happened when:"
run land --land-demo Europe --script host/program/scripts/land.txt --out out/land
grep -E '^globetrotter-host: [0-9.]+ s: ' out/land.log | sed 's/^globetrotter-host: /  /'
echo
# A mission's events as the game state will play them (--events-demo), in profiles of their own:
# the guides' briefing, the Eiffel Tower's fact screen (A leaves it), the four minigames, the
# debriefing's stats.
rm -rf out/events
echo "The first Europe mission's events (out/events.log): briefing.png, fact.png, tutorial.png,"
echo "minigame.png, dragging.png (the drag and match), scratched.png (scratch and match),"
echo "beat-the-clock.png, road-built.png (supply delivery), debriefing.png, stats.png (the trunk,"
echo "the card dealt), run.wav with the spoken lines. What happened when:"
run events --events-demo EUR_Mission_01 --script host/program/scripts/events.txt \
  --profiles out/events --out out/events
grep -E '^globetrotter-host: [0-9.]+ s: ' out/events.log | sed 's/^globetrotter-host: /  /'
echo "Its learning log (out/events/player1/learninglog.jsonl) as an outline:"
outline out/events
echo
# The curriculum engine on its question card (--learning-demo), in profiles of their own: five
# right answers climb a sublevel, five more another, three questions answered wrong twice fall
# back one; Hint asks for the sublevel's tutorial, Home ends and saves.
rm -rf out/learning
echo "The curriculum's first track (out/learning.log): start.png, climbed.png, wrong.png and"
echo "fell.png (the question card: the sublevel, the level, the answers so far); its run.wav is"
echo "silent, as the question card plays no sound. The level changes and the tutorial pushed to"
echo "the application manager:"
run learning --learning-demo --script host/program/scripts/learning.txt --profiles out/learning \
  --out out/learning
grep -E '^globetrotter-host: ([0-9.]+ s: level|pushed app)' out/learning.log |
  sed 's/^globetrotter-host: /  /'
echo "Its learning log (out/learning/player1/learninglog.jsonl) as an outline:"
outline out/learning
echo "Its curriculum save (out/learning/player1/Curric.save):"
sed 's/^/  /' out/learning/player1/Curric.save
echo
echo "To try the title in a window: $host --window --out out/play --profiles out/play"
echo "(the engine's demo: --engine-demo --window --out out/window-demo; the land view: --land-demo"
echo "Europe --window --out out/window-land; the curriculum: --learning-demo --window --out"
echo "out/window-learning --profiles out/window-learning);"
echo "every option: $host --help"
