#pragma once
// The level board's progress rules on the saved store: a race's podium and the unlock of the
// next level, the pending freshly unlocked level, and the best and reachable scores of a level.
// The results sequence writes through these; the level board reads through them.
#include <string>

#include "progress/progress_keys.h"

namespace tr {

struct PodiumRecord {
    int rank = 0;           // the position as counted (0 or less counts as 1)
    bool recorded = false;  // the level's rank key was written
    int unlockedLevel = 0;  // the level opened by this race, 0 for none
    std::string logLine;    // empty when nothing was a podium
};

// A finish at `position` in `level` of `gameType`, in the level-board encoding: a podium
// stores the better position and opens the next level when it is still locked and exists.
// Writes 0 to "FreshLevelUnlocked" first, then the new level when one opened.
PodiumRecord recordBoardFinish(GameType gameType, int level, int position);
// The position a results screen counts with: 0 or less is first.
int countedPosition(int position);

// "FreshLevelUnlocked" when it names a level the board can animate (2 … 30); otherwise 0,
// with a log line for a value out of range.
int pendingFreshLevel();

// Best final score of a level and the reachable maximum shown beside it. The maximum is never
// shown below the best, so a best above an old formula's maximum does not read x/y with x > y.
int bestScore(GameType gameType, int level);
int storedMaximumScore(GameType gameType, int level);
int shownMaximumScore(GameType gameType, int level);

}  // namespace tr
