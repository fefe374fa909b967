#!/usr/bin/env bash
# Races every level of the four game types headless with the computer rider at each skill
# (novice, club, expert), on the first bike and on the bike a club rider has bought by then
# along the level board, over 5 seeds, in parallel, and writes docs/level_ladder.md with the
# figures and the difficulty targets. Exits 1 when a target is not met.
# Usage: scripts/level_ladder.sh [--reduced] [build dir]
#   --reduced: the four game types on levels 1, 10, 20 and 30 with one seed, into
#   build/level_ladder_reduced.md (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
REDUCED=0
if [ "${1:-}" = "--reduced" ]; then
    REDUCED=1
    shift
fi
BUILD="${1:-build}"
cmake --build "$BUILD" --target throttle-rush throttle_ladder -j"$(nproc)" > /dev/null
if [ "$REDUCED" = 1 ]; then
    exec "$BUILD/throttle_ladder" --game "$BUILD/throttle-rush" --levels 1,10,20,30 --seeds 1 \
        --out "$BUILD/level_ladder_reduced.md"
fi
exec "$BUILD/throttle_ladder" --game "$BUILD/throttle-rush" --out docs/level_ladder.md
