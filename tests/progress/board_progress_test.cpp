// The level board's progress rules: a finish's rank and unlock per game type and position, the
// pending unlock the board animates, and the maximum shown beside a best score.
#include "progress/board_progress.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

using eng::SavedStore;

// An absent key reads 0 here, so in the table 0 means that the level was never written.
int boardRank(GameType gameType, int level) {
    return SavedStore::getInt(rankKey(gameType, RankEncoding::LevelBoard, level));
}

// One finish and the state around it. Ranks use the board's codes: -1 is open without a medal and
// 1 to 3 are medals.
struct FinishCase {
    const char* name;
    GameType gameType;
    int level;
    int position;
    int held;      // the level's rank before (0: absent)
    int nextHeld;  // the next level's rank before
    int heldAfter;
    int nextAfter;
    int fresh;  // "FreshLevelUnlocked" after
};
std::string caseName(const FinishCase& c) {
    return c.name;
}
void PrintTo(const FinishCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardFinishTest : public ::testing::TestWithParam<FinishCase> {
  protected:
    // The store is static and shared between tests, so it is emptied here; otherwise a rank left
    // by an earlier row would stand in for an absent one.
    void SetUp() override { SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

TEST_P(BoardFinishTest, WritesTheRankAndTheUnlockOfTheBoard) {
    const FinishCase& c = GetParam();
    // No row expects 7, so a finish that leaves the old mark in place fails. Rows that open
    // nothing expect 0, which means the mark is cleared as well.
    SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 7);
    if (c.held != 0)
        SavedStore::setInt(rankKey(c.gameType, RankEncoding::LevelBoard, c.level), c.held);
    // The last level has no next one, so its row must not create a rank for level 31, which is
    // checked to be absent below.
    if (c.nextHeld != 0 && c.level < LEVEL_COUNT)
        SavedStore::setInt(rankKey(c.gameType, RankEncoding::LevelBoard, c.level + 1), c.nextHeld);
    const PodiumRecord record = recordBoardFinish(c.gameType, c.level, c.position);
    EXPECT_EQ(boardRank(c.gameType, c.level), c.heldAfter);
    if (c.level < LEVEL_COUNT) {
        EXPECT_EQ(boardRank(c.gameType, c.level + 1), c.nextAfter);
    }
    EXPECT_EQ(SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), c.fresh);
    // The returned record must name the same level as the saved mark, or 0 when nothing was
    // opened.
    EXPECT_EQ(record.unlockedLevel, c.fresh);
    // Nothing beyond the last level, and the other flow's keys stay untouched.
    EXPECT_FALSE(
        SavedStore::hasKey(rankKey(c.gameType, RankEncoding::LevelBoard, LEVEL_COUNT + 1)));
    // Rally is named outright because only its selection key, "LevelRank_5" for level 5, differs
    // from its board key "LevelRank5". The other game types use one key for both encodings.
    EXPECT_FALSE(
        SavedStore::hasKey(rankKey(GameType::Rally, RankEncoding::LevelSelection, c.level)));
}

// After the position come the two ranks before, the two ranks after and the mark. In the first
// row, level 5 is open (-1) and level 6 absent (0); position 1 stores medal 1, opens level 6 with
// -1 and marks 6 as fresh.
INSTANTIATE_TEST_SUITE_P(
    PerGameTypeAndPosition, BoardFinishTest,
    ::testing::Values(
        FinishCase{"FirstPlaceOnAnOpenLevelOpensTheNext", GameType::Rally, 5, 1, -1, 0, 1, -1, 6},
        FinishCase{"SecondPlaceBeatsAStoredThird", GameType::KnockOut, 5, 2, 3, -1, 2, -1, 0},
        FinishCase{"ThirdPlaceKeepsAStoredSecond", GameType::HP, 5, 3, 2, -1, 2, -1, 0},
        FinishCase{"PositionZeroCountsAsFirst", GameType::SmashAndCrash, 5, 0, -1, 0, 1, -1, 6},
        FinishCase{"NegativePositionCountsAsFirst", GameType::HP, 9, -3, -1, 0, 1, -1, 10},
        FinishCase{"FourthPlaceRecordsNothing", GameType::Rally, 5, 4, -1, 0, -1, 0, 0},
        FinishCase{"TargetGameLostRecordsNothing", GameType::HP, 5, 10, -1, 0, -1, 0, 0},
        FinishCase{"NextLevelAlreadyOpenIsNotFresh", GameType::Rally, 5, 1, -1, 2, 1, 2, 0},
        FinishCase{"LevelOneNotYetOpenedByTheBoardCountsAsOpen", GameType::Rally, 1, 2, 0, 0, 2, -1,
                   2},
        FinishCase{"PodiumOnTheLastLevelOpensNoLevelAfterIt", GameType::Rally, 30, 1, -1, 0, 1, 0,
                   0},
        FinishCase{"UnknownGameTypeRecordsNothing", GameType::None, 5, 1, 0, 0, 0, 0, 0}),
    case_names::ByCaseName());

TEST(BoardFinish, LogsTheKeyAndThePosition) {
    SavedStore::deleteAll();
    eng::ScopedLogCapture log;
    SavedStore::setInt("HPLevelRank4", -1);
    recordBoardFinish(GameType::HP, 4, 2);
    EXPECT_TRUE(log.contains("HPLevelRank4: 2"));
}

TEST(PendingFreshLevel, OnlyLevelsTwoToThirtyAreAnimated) {
    eng::ScopedLogCapture log;
    // Each pass overwrites the same key, so the store needs no clearing. Values outside 2 to 30
    // read as 0, which means nothing is pending.
    const struct {
        int saved;
        int pending;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {30, 30}, {31, 0}, {-1, 0}, {1000, 0}};
    for (const auto& c : cases) {
        SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, c.saved);
        EXPECT_EQ(pendingFreshLevel(), c.pending) << c.saved;
    }
    EXPECT_TRUE(log.contains("FreshLevelUnlocked 31"));
}

// With a stored maximum of 57, a best of 60 shows 60 and a best of 40 shows 57: the larger of the
// two wins.
TEST(ShownMaximumScore, NeverReadsBelowTheBestScoreAndKeepsGameTypesApart) {
    SavedStore::deleteAll();
    SavedStore::setInt("MaximumScore3", 57);
    SavedStore::setInt("FinalScore3", 60);
    EXPECT_EQ(shownMaximumScore(GameType::Rally, 3), 60);
    SavedStore::setInt("FinalScore3", 40);
    EXPECT_EQ(shownMaximumScore(GameType::Rally, 3), 57);
    // A level never scored keeps no maximum, whatever its best.
    SavedStore::setInt("HpFinalScore3", 12);
    EXPECT_EQ(shownMaximumScore(GameType::HP, 3), 0);
    SavedStore::setInt("HpMaximumScore3", 80);
    EXPECT_EQ(shownMaximumScore(GameType::HP, 3), 80);
    // The HP maximum of 80 for the same level number must not show up for Rally.
    EXPECT_EQ(shownMaximumScore(GameType::Rally, 3), 57);
}

}  // namespace
}  // namespace tr
