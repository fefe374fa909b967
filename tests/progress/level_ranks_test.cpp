// The rank readings the level screens rely on, and the unlock a watched video grants.
#include "progress/level_ranks.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// One reward attempt on the level after `level`. Ranks use the selection's codes: -1 is locked, 0
// is open and 1 to 3 are medals. nextRank counts only when nextStored is true.
struct RewardCase {
    const char* name;
    int level;
    bool nextStored;  // false: the next level's key is absent
    int nextRank;
    bool unlocks;
    int nextAfter;
};

class RewardUnlock : public ::testing::TestWithParam<RewardCase> {
  protected:
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

TEST_P(RewardUnlock, OpensOnlyALockedNextLevelAndRecordsItAsFresh) {
    const RewardCase& c = GetParam();
    // For level 30 this names level 31, which does not exist, so the rank check below leaves that
    // row out.
    const std::string next = levelKey(keys::LEVEL_RANK_SELECTION, c.level + 1);
    if (c.nextStored) eng::SavedStore::setInt(next, c.nextRank);
    EXPECT_EQ(unlockNextLevelByReward(GameType::Rally, c.level), c.unlocks);
    // The store starts empty, so 0 here shows that a refused reward recorded no fresh level.
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), c.unlocks ? c.level + 1 : 0);
    if (c.level < LEVEL_COUNT) {
        EXPECT_EQ(eng::SavedStore::getInt(next), c.nextAfter);
    }
}

// In the first row level 5 goes from -1 to 0 and is recorded as fresh. An absent rank reads 0,
// which already means open, so there is nothing to unlock.
INSTANTIATE_TEST_SUITE_P(
    LevelRanks, RewardUnlock,
    ::testing::Values(RewardCase{"LockedNextLevelOpens", 4, true, -1, true, 0},
                      RewardCase{"OpenNextLevelIsLeftAlone", 4, true, 0, false, 0},
                      RewardCase{"MedalOfTheNextLevelIsKept", 4, true, 2, false, 2},
                      RewardCase{"AbsentNextLevelReadsOpen", 4, false, 0, false, 0},
                      RewardCase{"TheLastLevelHasNoNext", 30, false, 0, false, 0}),
    case_names::ByCaseName());

TEST(LevelRanks, BadgeOfARankOutsideTheCodesIsThePlainOpenBadge) {
    eng::ScopedLogCapture log;
    for (int rank : {0, 1, 2, 3}) EXPECT_EQ(badgeIndex(rank), rank);
    // The locked code -1 has no badge of its own here and also gives 0.
    for (int rank : {-1, -2, 4, 1000, INT32_MIN}) EXPECT_EQ(badgeIndex(rank), 0) << rank;
}

TEST(LevelRanks, CentringLevelStaysOnTheLadder) {
    eng::ScopedLogCapture log;
    eng::SavedStore::deleteAll();
    // With no last level saved, the list centres on level 1.
    EXPECT_EQ(centringLevel(), 1);
    // Saved values are pulled to the nearest end of 1 to 30: 31 gives 30, and 0 gives 1.
    for (auto [saved, centred] : {std::pair{7, 7}, {30, 30}, {31, 30}, {0, 1}, {INT32_MIN, 1}}) {
        eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, saved);
        EXPECT_EQ(centringLevel(), centred) << saved;
    }
}

TEST(LevelRanks, HighestOpenLevelSkipsLockedOnesAndIsZeroWhenAllAreLocked) {
    eng::SavedStore::deleteAll();
    for (int n = 1; n <= LEVEL_COUNT; ++n)
        eng::SavedStore::setInt(levelKey(keys::HP_LEVEL_RANK, n), SELECTION_RANK_LOCKED);
    EXPECT_EQ(highestOpenLevel(GameType::HP), 0);
    eng::SavedStore::setInt(levelKey(keys::HP_LEVEL_RANK, 9), 3);
    // A medal counts as open, and the eight locked levels below it do not hide level 9.
    EXPECT_EQ(highestOpenLevel(GameType::HP), 9);
    // No KnockOut rank was stored, and absent ranks read as open, so the last level is the
    // highest.
    EXPECT_EQ(highestOpenLevel(GameType::KnockOut), LEVEL_COUNT);
}

}  // namespace
}  // namespace tr
