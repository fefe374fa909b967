#!/usr/bin/env bash
# Runs every level of the four game types headless with the computer rider and writes the
# outcome of each to docs/level_ladder.md: for the lap and knock-out races the finishing time,
# for the police chase and the smash game the time left and the targets taken down or cars
# smashed. The game's difficulty ladder at a glance. Usage: scripts/level_ladder.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
EXE="$BUILD/throttle-rush"
SECONDS_PER_RACE=400
# The longest target game allows 400 s (five chase targets); a little more shows its end.
SECONDS_PER_TARGET_GAME=450
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

outcome_name() {
    case "$1" in
        0) echo "still racing" ;;
        1) echo "finished" ;;
        2) echo "out of fuel" ;;
        3) echo "knocked out" ;;
        4) echo "won" ;;
        -4) echo "time up" ;;
        -5) echo "busted" ;;
        *) echo "code $1" ;;
    esac
}

{
    echo "# Level ladder"
    echo
    echo "Every level of game types 1 (lap race) and 2 (knock-out) raced headless by the computer"
    echo "rider (\`--autopilot\`, default seed), at most $SECONDS_PER_RACE s of game clock each."
    echo "Written by \`scripts/level_ladder.sh\`."
    echo
    for gt in 1 2; do
        echo "## Game type $gt"
        echo
        echo "| level | outcome | position | race time (s) | coins | fuel left |"
        echo "|---|---|---|---|---|---|"
        for level in $(seq 1 30); do
            csv="$WORK/t.csv"
            "$EXE" --headless --scene GamePlay --set GameType=$gt --set SelectedLevel=$level \
                --autopilot --seconds $SECONDS_PER_RACE --store "$WORK/s$gt-$level.db" \
                --telemetry "$csv" --telemetry-every 30 --log "$WORK/log.txt"
            # The first row whose outcome is set, else the last row.
            awk -F, -v gt="$gt" -v level="$level" '
                NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
                { last = $0 }
                $col["reached"] != 0 && !done { hit = $0; done = 1 }
                END {
                    row = done ? hit : last
                    n = split(row, f, ",")
                    coins = ("coins" in col) ? f[col["coins"]] : "-"
                    printf "%d|%d|%s|%s|%s|%s\n", level, f[col["reached"]], f[col["rank"]],
                           f[col["gameTime"]], coins, f[col["fuel"]]
                }' "$csv" | while IFS='|' read -r lv reached rank time coins fuel; do
                echo "| $lv | $(outcome_name "$reached") | $rank | $time | $coins | $fuel |"
            done
        done
        echo
    done
    echo "Game types 3 (police chase) and 4 (smash), at most $SECONDS_PER_TARGET_GAME s each. The"
    echo "rank code is 1 won, 2 still playing, 10 lost; the count is takedowns or cars smashed."
    echo
    for gt in 3 4; do
        echo "## Game type $gt"
        echo
        echo "| level | outcome | rank code | time left (s) | takedowns or smashes |"
        echo "|---|---|---|---|---|"
        for level in $(seq 1 30); do
            csv="$WORK/t.csv"
            "$EXE" --headless --scene GamePlay --set GameType=$gt --set SelectedLevel=$level \
                --autopilot --seconds $SECONDS_PER_TARGET_GAME --store "$WORK/s$gt-$level.db" \
                --telemetry "$csv" --telemetry-every 30 --log "$WORK/log.txt"
            # The last row: the rank code follows the outcome by a frame.
            awk -F, '
                NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
                { last = $0 }
                END {
                    n = split(last, f, ",")
                    printf "%d|%s|%s|%s\n", f[col["reached"]], f[col["rank"]],
                           f[col["gameTime"]], f[col["destroyed"]]
                }' "$csv" | while IFS='|' read -r reached rank time count; do
                echo "| $level | $(outcome_name "$reached") | $rank | $time | $count |"
            done
        done
        echo
    done
} > docs/level_ladder.md
echo "wrote docs/level_ladder.md"
