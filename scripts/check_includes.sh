#!/usr/bin/env bash
# Checks that each folder of src/ includes only folders on its own layer or below, and prints
# every include that reaches upward. Usage: scripts/check_includes.sh [SOURCE_ROOT]
# (default: src/ beside this script). Exit status 0: clean; 1: upward includes; 2: bad root.
set -uo pipefail
root="${1:-$(dirname "$0")/../src}"
if [ ! -d "$root" ]; then
    echo "check_includes: no source folder '$root'" >&2
    exit 2
fi

# The layers, lowest first. A folder may include its own layer and every layer below; folders
# on one line share a layer (race and vehicles lean on each other).
LAYERS=(
    "platform"
    "content"
    "progress"
    "ui"
    "bridges"
    "adverts"
    "race vehicles"
    "hud"
    "results"
    "menus"
    "scenes"
    "app"
)

declare -A layer_of
for i in "${!LAYERS[@]}"; do
    for folder in ${LAYERS[$i]}; do layer_of[$folder]=$i; done
done

status=0
for dir in "$root"/*/; do
    folder=$(basename "$dir")
    if [ -z "${layer_of[$folder]+set}" ]; then
        echo "$folder/: a folder with no layer; give it one in scripts/check_includes.sh"
        status=1
        continue
    fi
    own=${layer_of[$folder]}
    while IFS=: read -r file line text; do
        [[ $text =~ include[[:space:]]*\"([^/\"]+)/ ]] || continue
        target=${BASH_REMATCH[1]}
        [ -n "${layer_of[$target]+set}" ] || continue
        if [ "${layer_of[$target]}" -gt "$own" ]; then
            echo "${file#"$root"/}:$line: $folder includes $target, a higher layer: $text"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" \
                 --include='*.h' --include='*.cpp' | sed "s|^$dir|$folder/|")
done
[ $status -eq 0 ] && echo "check_includes: every folder includes only its own layer and below"
exit $status
