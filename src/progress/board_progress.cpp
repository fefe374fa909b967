#include "progress/board_progress.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {

int countedPosition(int position) {
    return position <= 0 ? PODIUM_FIRST : position;
}

PodiumRecord recordBoardFinish(GameType gameType, int level, int position) {
    PodiumRecord record;
    record.rank = countedPosition(position);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 0);
    if (record.rank > PODIUM_LAST) return record;
    const std::string key = rankKey(gameType, RankEncoding::LevelBoard, level);
    if (key.empty() || !isValidLevel(level)) return record;
    const int held = eng::SavedStore::getInt(key);
    // Level 1 is open whether or not the board has written so yet (a race started directly).
    const bool open =
        held == BOARD_RANK_UNLOCKED || (held == BOARD_RANK_LOCKED && level == FIRST_LEVEL);
    if (open || (held > 0 && record.rank < held)) {
        eng::SavedStore::setInt(key, record.rank);
        record.recorded = true;
    }
    const int next = level + 1;
    if (isValidLevel(next)) {
        const std::string nextKey = rankKey(gameType, RankEncoding::LevelBoard, next);
        if (eng::SavedStore::getInt(nextKey) == BOARD_RANK_LOCKED) {
            eng::SavedStore::setInt(nextKey, BOARD_RANK_UNLOCKED);
            eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, next);
            record.unlockedLevel = next;
        }
    }
    record.logLine = key + ": " + std::to_string(record.rank);
    eng::log(record.logLine);
    return record;
}

int pendingFreshLevel() {
    const int fresh = eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED);
    if (fresh == 0) return 0;
    // Level 1 is refused as well, since recordBoardFinish only ever marks the level after another.
    if (fresh > FIRST_LEVEL && fresh <= LEVEL_COUNT) return fresh;
    eng::log("FreshLevelUnlocked " + std::to_string(fresh) +
             " names no level after another; ignored");
    return 0;
}

int bestScore(GameType gameType, int level) {
    const std::string_view prefix = finalScoreKeyPrefix(gameType);
    return prefix.empty() ? 0 : eng::SavedStore::getInt(levelKey(prefix, level));
}

int storedMaximumScore(GameType gameType, int level) {
    const std::string_view prefix = maximumScoreKeyPrefix(gameType);
    return prefix.empty() ? 0 : eng::SavedStore::getInt(levelKey(prefix, level));
}

int shownMaximumScore(GameType gameType, int level) {
    const int maximum = storedMaximumScore(gameType, level);
    return maximum > 0 ? std::max(maximum, bestScore(gameType, level)) : maximum;
}

}  // namespace tr
