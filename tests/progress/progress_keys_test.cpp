/*
 * Pins the exact text of the keys under which progress is saved, built from prefix, level, game
 * type and rank encoding, along with the ends of the valid level and game type ranges.
 */
#include "progress/progress_keys.h"

#include <gtest/gtest.h>

namespace {

using tr::RankEncoding;

TEST(ProgressKeys, LevelKeysAppendTheNumberWithoutSeparator) {
    // The expected keys are written out in full, so a changed prefix fails here instead of
    // silently losing saved progress. An underscore, as in "LevelRank_10", belongs to the prefix;
    // levelKey adds only the number.
    const struct {
        std::string_view prefix;
        int level;
        const char* expected;
    } cases[] = {
        {tr::keys::HP_LEVEL_RANK, 10, "HPLevelRank10"},
        {tr::keys::LEVEL_RANK_SELECTION, 10, "LevelRank_10"},
        {tr::keys::LEVEL_RANK_BOARD, 7, "LevelRank7"},
        {tr::keys::BEST_TIME, 1, "BestTime_1"},
        {tr::keys::SC_FINAL_SCORE, 30, "ScFinalScore30"},
        {tr::keys::SPEED_PERCENT, 3, "SpeedPercent3"},
    };
    for (const auto& c : cases) EXPECT_EQ(tr::levelKey(c.prefix, c.level), c.expected);
}

TEST(ProgressKeys, RankKeysFollowGameTypeAndEncoding) {
    // Only Rally has a separate key for each encoding. The other three types share one key, so its
    // value can be read only with the right encoding in mind. A type outside the four gives an
    // empty key.
    const struct {
        tr::GameType gameType;
        RankEncoding encoding;
        const char* expected;
    } cases[] = {
        {tr::GameType::Rally, RankEncoding::LevelSelection, "LevelRank_10"},
        {tr::GameType::Rally, RankEncoding::LevelBoard, "LevelRank10"},
        {tr::GameType::KnockOut, RankEncoding::LevelSelection, "CheckpointLevelRank10"},
        {tr::GameType::KnockOut, RankEncoding::LevelBoard, "CheckpointLevelRank10"},
        {tr::GameType::HP, RankEncoding::LevelSelection, "HPLevelRank10"},
        {tr::GameType::HP, RankEncoding::LevelBoard, "HPLevelRank10"},
        {tr::GameType::SmashAndCrash, RankEncoding::LevelSelection, "SCLevelRank10"},
        {tr::GameType::SmashAndCrash, RankEncoding::LevelBoard, "SCLevelRank10"},
        {tr::GameType::None, RankEncoding::LevelSelection, ""},
        {static_cast<tr::GameType>(5), RankEncoding::LevelBoard, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tr::rankKey(c.gameType, c.encoding, 10), c.expected) << tr::toCode(c.gameType);
    }
    EXPECT_EQ(tr::finalScoreKeyPrefix(tr::GameType::HP), "HpFinalScore");
    EXPECT_TRUE(tr::finalScoreKeyPrefix(static_cast<tr::GameType>(-1)).empty());
}

// Each range is tested on both sides of both ends: levels run from 1 to 30 and game type codes
// from 1 to 4.
TEST(ProgressKeys, ValidRangesStopAtTheirEnds) {
    EXPECT_FALSE(tr::isValidLevel(0));
    EXPECT_TRUE(tr::isValidLevel(1));
    EXPECT_TRUE(tr::isValidLevel(30));
    EXPECT_FALSE(tr::isValidLevel(31));
    EXPECT_FALSE(tr::isValidGameType(0));
    EXPECT_TRUE(tr::isValidGameType(1));
    EXPECT_TRUE(tr::isValidGameType(4));
    EXPECT_FALSE(tr::isValidGameType(5));
}

}  // namespace
