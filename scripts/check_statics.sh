#!/usr/bin/env bash
# Checks that the game keeps no mutable static outside its lifetimes: what lives as long as the
# process (progress/run_state.h) and what lives as long as one scene: a race scene
# (race/race_scene_state.h), a menu scene (ui/menu_scene_state.h) and any scene's interface
# (ui/interface_state.h). A class static, a function-local static or a file static that can
# change is reported, unless it is a reference into one of those states' `current` or named in
# scripts/static_allow.txt. The engine layer (platform/) keeps its own state and is not read.
# Usage: scripts/check_statics.sh [SOURCE_ROOT [ALLOW_LIST]]. Exit status 0: clean; 1: a
# static outside the lifetimes; 2: bad arguments.
set -uo pipefail
here="$(dirname "$0")"
root="${1:-$here/../src}"
allow="${2:-$here/static_allow.txt}"
if [ ! -d "$root" ] || [ ! -f "$allow" ]; then
    echo "check_statics: no source folder '$root' or allow-list '$allow'" >&2
    exit 2
fi
# The states themselves, where the one value of each lifetime is defined.
STATE_FILES="progress/run_state.h race/race_scene_state.h ui/menu_scene_state.h ui/interface_state.h"

allowed() {  # allowed FILE NAME
    grep -v '^\s*#' "$allow" | awk -v f="$1" -v n="$2" '$1 == f":" && $2 == n { ok = 1 } END { exit !ok }'
}

status=0
while IFS= read -r path; do
    file=${path#"$root"/}
    case "$file" in platform/*) continue ;; esac
    case " $STATE_FILES " in *" $file "*) continue ;; esac
    mapfile -t lines <"$path"
    for i in "${!lines[@]}"; do
        text=${lines[$i]}
        code=${text%%//*}
        [[ $code =~ ^[[:space:]]*static[[:space:]] ]] || continue
        [[ $code =~ (constexpr|static_assert|^[[:space:]]*static[[:space:]]+(inline[[:space:]]+)?const[[:space:]]) ]] && continue
        # A declaration whose initialiser goes on to the next line is read with it.
        [[ $code =~ =[[:space:]]*$ ]] && code+=" ${lines[$((i + 1))]:-}"
        # Template arguments may hold parentheses (std::function<void()>): drop them first.
        bare=$code
        while [[ $bare =~ \<[^\<\>]*\> ]]; do bare=${bare//"${BASH_REMATCH[0]}"/}; done
        # A variable's declarator runs up to its initialiser, brace or semicolon; a function's
        # has a parameter list in it.
        [[ $bare =~ [=\{\;] ]] || continue
        head=${bare%%[=\{;]*}
        [[ $head == *"("* ]] && continue
        head=${head%%\[*}
        [[ $head =~ ([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*$ ]] || continue
        name=${BASH_REMATCH[1]}
        if [[ $bare =~ \&[[:space:]]*$name[[:space:]]*=[[:space:]]*(RunState|RunObjects|RaceSceneState|MenuSceneState|InterfaceState)::current\. ]]; then
            continue
        fi
        allowed "$file" "$name" && continue
        echo "$file:$((i + 1)): mutable static '$name' outside the run and scene states:$text"
        status=1
    done
done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$status" -eq 0 ]; then
    echo "check_statics: every mutable static lives in the run state or a scene's state"
else
    echo "check_statics: move it into progress/run_state.h (the run), race/race_scene_state.h (a"
    echo "race), ui/menu_scene_state.h (a menu screen) or ui/interface_state.h (any scene's"
    echo "interface); a reference to it may keep the old name. A cache that only mirrors what it"
    echo "can rebuild may be named in scripts/static_allow.txt with the reason"
fi
exit "$status"
