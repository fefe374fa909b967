/*
 * Reads the level-selection ranks from the saved store on each call and keeps no copy, so a write
 * shows at the next read. The search for the highest open level and the reward unlock share one
 * lock test through selectionRank. Damaged badge ranks and centring levels are logged and replaced
 * for display, while the saved value stays as it is.
 */
#include "progress/level_ranks.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {

int badgeIndex(int rank) {
    if (rank >= SELECTION_RANK_UNLOCKED && rank <= PODIUM_LAST) return rank;
    eng::log("Level rank " + std::to_string(rank) + " is outside -1..3; shown as open");
    return SELECTION_RANK_UNLOCKED;
}

int centringLevel() {
    const int last = eng::SavedStore::getInt(keys::LAST_LEVEL_PLAYED, DEFAULT_LAST_LEVEL_PLAYED);
    if (isValidLevel(last)) return last;
    eng::log("LastLevelPlayed " + std::to_string(last) + " is outside 1..30; clamped");
    return std::clamp(last, FIRST_LEVEL, LEVEL_COUNT);
}

int selectionRank(GameType gameType, int level) {
    const std::string key = rankKey(gameType, RankEncoding::LevelSelection, level);
    if (key.empty()) return SELECTION_RANK_LOCKED;
    // An absent key reads 0, which means open here, so the locked ranks must have been written
    // beforehand.
    return eng::SavedStore::getInt(key);
}

int highestOpenLevel(GameType gameType) {
    // Searching from the top ignores gaps: with levels 1, 2 and 5 open the result is 5.
    for (int n = LEVEL_COUNT; n >= FIRST_LEVEL; --n)
        if (selectionRank(gameType, n) != SELECTION_RANK_LOCKED) return n;
    return 0;
}

bool unlockNextLevelByReward(GameType gameType, int level) {
    const int next = level + 1;
    if (!isValidGameType(gameType) || !isValidLevel(level) || !isValidLevel(next)) {
        eng::log("Reward unlock: no level after " + std::to_string(level) + " in game type " +
                 std::to_string(toCode(gameType)));
        return false;
    }
    // A podium rank counts as open too, so the reward cannot overwrite a medal with 0.
    if (selectionRank(gameType, next) != SELECTION_RANK_LOCKED) return false;
    eng::SavedStore::setInt(rankKey(gameType, RankEncoding::LevelSelection, next),
                            SELECTION_RANK_UNLOCKED);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, next);
    return true;
}

}  // namespace tr
