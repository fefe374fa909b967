#pragma once
// The player's records: the best time and the best score of each level in each game type,
// under keys of their own. The end screens write them when a race ends; the level screens
// and the records list read them.
#include <optional>
#include <string>

#include "progress/progress_keys.h"

namespace tr {

// A record time above this (seconds) or a record score above RECORD_SCORE_MAX cannot come
// from a race and reads as a damaged save.
inline constexpr float RECORD_TIME_MAX = 24.0f * 60 * 60;
inline constexpr int RECORD_SCORE_MAX = 1'000'000;

// "RecordTime_<type>_<level>" and "RecordScore_<type>_<level>"; empty for an invalid game
// type or level.
std::string recordTimeKey(GameType gameType, int level);
std::string recordScoreKey(GameType gameType, int level);

// The saved best time / score; none when absent, or out of range (with a log line).
std::optional<float> recordTime(GameType gameType, int level);
std::optional<int> recordScore(GameType gameType, int level);

// Whether a ride that ended as `reached` at `rank` may set a record: a finish on the podium
// or a won target race.
bool setsRecords(Outcome reached, int rank);

// A race's end: a finished (or won) race keeps its time when faster and its score when higher
// than the saved ones. A time of 0 or less or a score of 0 or less is not kept (a race without
// a score passes 0). True when either became a new record; a lost race writes nothing.
bool recordRaceEnd(GameType gameType, int level, bool finished, float time, int score);

}  // namespace tr
