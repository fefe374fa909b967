#pragma once
// The level-selection ranks read the way the level screens need them: the badge of a level,
// the level the row centres on, the highest open level and the unlock a watched video grants.
// Used by the level selection, the level buttons and the race's end screen.
#include "progress/progress_keys.h"

namespace tr {

// Badge picture index of a saved rank: 0 open without podium, 1 … 3 the podium; anything
// else (a damaged save) shows the plain open badge.
int badgeIndex(int rank);
// The level the row centres on: "LastLevelPlayed" clamped to 1 … 30.
int centringLevel();
// The saved rank of a level of a game type (−1 locked); −1 for an invalid game type.
int selectionRank(GameType gameType, int level);
// Largest level whose rank is not −1, or 0 when every level is locked.
int highestOpenLevel(GameType gameType);
// A watched video after `level`: the next level opens (0) when it is still locked, and is
// recorded as freshly unlocked. False when there is no next level or it is already open.
bool unlockNextLevelByReward(GameType gameType, int level);

}  // namespace tr
