#!/usr/bin/env bash
# The screens a run reached, from the host's standard error (the title's debug lines), on one
# line in a fixed order: "reached: main menu, game menu, ...".
#   reached.sh STDERR
# The front end names each screen it brings up ("FrontendState: screen NAME"); a game mode shows
# in the heap line of its state's end, which also comes when the run quits inside it ("heap after
# game (mode N)"); a mission's events are the briefing and the minigames of a mission mode state.
set -uo pipefail
if [[ $# -ne 1 ]]; then
    echo "usage: reached.sh STDERR" >&2
    exit 2
fi
awk '
BEGIN {
    order = "main menu|game menu|adventure globe|mission events|mission minigame|explorer mode|" \
            "quiz menu|quiz|balloon derby|training|headquarters|journal|badges|micromods|" \
            "options|expansions|credits|quit question"
    menu["mainmenu"] = "main menu"; menu["gamemenu"] = "game menu"; menu["quizmenu"] = "quiz menu"
    menu["journal"] = "journal"; menu["badges"] = "badges"; menu["micromods"] = "micromods"
    menu["options"] = "options"; menu["expansions"] = "expansions"; menu["credits"] = "credits"
    menu["quitmenu"] = "quit question"
    split("adventure globe|quiz|explorer mode|training|headquarters|balloon derby", modes, "|")
}
/FrontendState: screen / {
    name = $0; sub(/.*FrontendState: screen /, "", name); sub(/[^a-z].*/, "", name)
    if (name in menu) seen[menu[name]] = 1
}
/Entering Briefing Event/ { briefing = 1 }
/Game State = MiniGame/ { minigame = 1 }
/^StateManager: heap after / {
    if (match($0, /heap after game \(mode [0-9]+\)/)) {
        mode = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", mode)
        if ((mode + 1) in modes) seen[modes[mode + 1]] = 1
        if (mode == 0 && briefing) seen["mission events"] = 1
        if (mode == 0 && minigame) seen["mission minigame"] = 1
    }
    briefing = minigame = 0
}
END {
    n = split(order, names, "|")
    line = ""
    for (i = 1; i <= n; i++) {
        if (names[i] in seen) line = line (line == "" ? "" : ", ") names[i]
    }
    print "reached: " line
}' "$1"
