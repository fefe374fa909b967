/*
 * Keeps the best time and best score of each level in each game type, lower being better for time
 * and higher for score. recordRaceEnd reads the old bests through recordTime and recordScore, then
 * writes only what beats them. The same range checks guard reading and writing, so a damaged
 * record counts as absent and the next valid result replaces it.
 */
#include "progress/records.h"

#include <cmath>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

constexpr char RECORD_TIME_PREFIX[] = "RecordTime_";
constexpr char RECORD_SCORE_PREFIX[] = "RecordScore_";

std::string recordKey(const char* prefix, GameType gameType, int level) {
    if (!isValidGameType(gameType) || !isValidLevel(level)) return "";
    // Game type 2, level 7 gives "RecordTime_2_7" for the time.
    return prefix + std::to_string(toCode(gameType)) + "_" + std::to_string(level);
}

bool isKeptTime(float time) {
    // The finite test turns away NaN and infinity.
    return std::isfinite(time) && time > 0 && time <= RECORD_TIME_MAX;
}
bool isKeptScore(int score) {
    return score > 0 && score <= RECORD_SCORE_MAX;
}

}  // namespace

std::string recordTimeKey(GameType gameType, int level) {
    return recordKey(RECORD_TIME_PREFIX, gameType, level);
}

std::string recordScoreKey(GameType gameType, int level) {
    return recordKey(RECORD_SCORE_PREFIX, gameType, level);
}

std::optional<float> recordTime(GameType gameType, int level) {
    const std::string key = recordTimeKey(gameType, level);
    if (key.empty() || !eng::SavedStore::hasKey(key)) return std::nullopt;
    const float time = eng::SavedStore::getFloat(key);
    if (isKeptTime(time)) return time;
    eng::log(key + " " + std::to_string(time) + " is not a race time; read as no record");
    return std::nullopt;
}

std::optional<int> recordScore(GameType gameType, int level) {
    const std::string key = recordScoreKey(gameType, level);
    if (key.empty() || !eng::SavedStore::hasKey(key)) return std::nullopt;
    const int score = eng::SavedStore::getInt(key);
    if (isKeptScore(score)) return score;
    eng::log(key + " " + std::to_string(score) + " is outside 1.." +
             std::to_string(RECORD_SCORE_MAX) + "; read as no record");
    return std::nullopt;
}

bool setsRecords(Outcome reached, int rank) {
    // A won target game counts whatever the rank; a plain finish needs a podium place.
    if (reached == Outcome::TargetWon) return true;
    return reached == Outcome::Finished && rank >= PODIUM_FIRST && rank <= PODIUM_LAST;
}

bool recordRaceEnd(GameType gameType, int level, bool finished, float time, int score) {
    if (!finished) return false;
    // Both keys pass the same checks, so an empty time key means there is no score key either.
    if (recordTimeKey(gameType, level).empty()) {
        eng::log("Records: no level " + std::to_string(level) + " in game type " +
                 std::to_string(toCode(gameType)) + "; nothing kept");
        return false;
    }
    bool fresh = false;
    const std::optional<float> bestTime = recordTime(gameType, level);
    // Time and score are judged separately: against bests of 62.5 and 1000, a race of 61.0 with
    // 900 saves only the time and still returns true. An equal result is not a new record.
    if (isKeptTime(time) && (!bestTime || time < *bestTime)) {
        eng::SavedStore::setFloat(recordTimeKey(gameType, level), time);
        fresh = true;
    }
    const std::optional<int> bestScore = recordScore(gameType, level);
    if (isKeptScore(score) && (!bestScore || score > *bestScore)) {
        eng::SavedStore::setInt(recordScoreKey(gameType, level), score);
        fresh = true;
    }
    return fresh;
}

}  // namespace tr
