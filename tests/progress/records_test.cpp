// The player's records: kept per game type, only for a finished race that beats the saved one,
// and a damaged saved value read as no record.
#include "progress/records.h"

#include <gtest/gtest.h>

#include <limits>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// Must be a valid level, since the tests expect races on it to be recorded. LEVEL + 1 is also
// read, as a level that holds no record.
constexpr int LEVEL = 7;

class Records : public ::testing::Test {
  protected:
    // The saved store is shared by the whole process, so a record left by one test would be the
    // time to beat in the next. The tests that expect an empty store depend on this wipe too.
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

TEST_F(Records, TheSameLevelInTwoGameTypesKeepsTwoRecords) {
    EXPECT_TRUE(recordRaceEnd(GameType::Rally, LEVEL, true, 80.5f, 0));
    EXPECT_TRUE(recordRaceEnd(GameType::HP, LEVEL, true, 95.0f, 420));
    EXPECT_EQ(recordTime(GameType::Rally, LEVEL), 80.5f);
    EXPECT_EQ(recordTime(GameType::HP, LEVEL), 95.0f);
    // A score of 0 is not kept as a record, so the Rally race leaves a time but no score.
    EXPECT_EQ(recordScore(GameType::Rally, LEVEL), std::nullopt);
    EXPECT_EQ(recordScore(GameType::HP, LEVEL), 420);
    EXPECT_EQ(recordTime(GameType::KnockOut, LEVEL), std::nullopt);
    EXPECT_EQ(recordTime(GameType::Rally, LEVEL + 1), std::nullopt);
}

// Each losing race ties on one figure and is worse on the other: 61.0 with an equal 300, then an
// equal 60.0 with 200. A tie therefore never counts as a record.
TEST_F(Records, ASlowerRaceWithALowerScoreIsNoRecord) {
    ASSERT_TRUE(recordRaceEnd(GameType::HP, LEVEL, true, 60.0f, 300));
    EXPECT_FALSE(recordRaceEnd(GameType::HP, LEVEL, true, 61.0f, 300));
    EXPECT_FALSE(recordRaceEnd(GameType::HP, LEVEL, true, 60.0f, 200));
    EXPECT_EQ(recordTime(GameType::HP, LEVEL), 60.0f);
    EXPECT_EQ(recordScore(GameType::HP, LEVEL), 300);
}

// Time and score are judged and kept separately, so the saved pair may come from two different
// races. 59.0 replaces 60.0 while its score of 100 leaves 300 standing; later 301 replaces 300
// while 70.0 leaves 59.0.
TEST_F(Records, AFasterTimeOrAHigherScoreAloneIsANewRecord) {
    ASSERT_TRUE(recordRaceEnd(GameType::HP, LEVEL, true, 60.0f, 300));
    EXPECT_TRUE(recordRaceEnd(GameType::HP, LEVEL, true, 59.0f, 100));
    EXPECT_EQ(recordTime(GameType::HP, LEVEL), 59.0f);
    EXPECT_EQ(recordScore(GameType::HP, LEVEL), 300);
    EXPECT_TRUE(recordRaceEnd(GameType::HP, LEVEL, true, 70.0f, 301));
    EXPECT_EQ(recordTime(GameType::HP, LEVEL), 59.0f);
    EXPECT_EQ(recordScore(GameType::HP, LEVEL), 301);
}

TEST_F(Records, ALostRaceWritesNothing) {
    // On an empty store 10.0 and 999 would both be records, so only the unfinished flag can cause
    // the refusal.
    EXPECT_FALSE(recordRaceEnd(GameType::Rally, LEVEL, false, 10.0f, 999));
    EXPECT_TRUE(eng::SavedStore::all().empty());
}

TEST_F(Records, ARaceOutsideTheLevelsOrGameTypesWritesNothing) {
    EXPECT_FALSE(recordRaceEnd(GameType::None, LEVEL, true, 10.0f, 5));
    EXPECT_FALSE(recordRaceEnd(GameType::Rally, LEVEL_COUNT + 1, true, 10.0f, 5));
    EXPECT_TRUE(eng::SavedStore::all().empty());
}

// A finish counts from place 1 to place 3, and place 0 is refused along with 4. A won target
// counts whatever the place, here 5.
TEST(RecordRides, OnlyAPodiumFinishOrAWonTargetSetsRecords) {
    EXPECT_TRUE(setsRecords(Outcome::Finished, 1));
    EXPECT_TRUE(setsRecords(Outcome::Finished, 3));
    EXPECT_FALSE(setsRecords(Outcome::Finished, 4));
    EXPECT_FALSE(setsRecords(Outcome::Finished, 0));
    EXPECT_TRUE(setsRecords(Outcome::TargetWon, 5));
    // Place 1 is passed with every lost outcome, so the outcome alone has to refuse the record.
    for (Outcome lost : {Outcome::OutOfFuel, Outcome::KnockedOut, Outcome::TimeUp, Outcome::Busted})
        EXPECT_FALSE(setsRecords(lost, 1)) << toCode(lost);
}

struct DamagedCase {
    const char* name;
    float time;
    int score;
};

class DamagedRecord : public ::testing::TestWithParam<DamagedCase> {
  protected:
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

// The damaged values are written straight to the store under the record keys, bypassing the checks
// in recordRaceEnd. The last race shows they are ignored when comparing as well as when reading:
// 90.0 is not faster than a saved -5.0, nor 10 higher than RECORD_SCORE_MAX + 1, yet both must be
// stored.
TEST_P(DamagedRecord, ReadsAsNoRecordWithALogLineAndTheNextFinishReplacesIt) {
    const DamagedCase& c = GetParam();
    eng::SavedStore::setFloat(recordTimeKey(GameType::Rally, LEVEL), c.time);
    eng::SavedStore::setInt(recordScoreKey(GameType::Rally, LEVEL), c.score);
    EXPECT_EQ(recordTime(GameType::Rally, LEVEL), std::nullopt);
    EXPECT_EQ(recordScore(GameType::Rally, LEVEL), std::nullopt);
    EXPECT_TRUE(log.contains("no record"));
    EXPECT_TRUE(recordRaceEnd(GameType::Rally, LEVEL, true, 90.0f, 10));
    EXPECT_EQ(recordTime(GameType::Rally, LEVEL), 90.0f);
    EXPECT_EQ(recordScore(GameType::Rally, LEVEL), 10);
}

// Each case damages the time and the score together, because the test expects both to read as
// nothing. RECORD_SCORE_MAX has to stay below the largest int, or adding 1 would overflow.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    ::testing::Values(DamagedCase{"Negative", -5.0f, -3}, DamagedCase{"Zero", 0.0f, 0},
                      DamagedCase{"BeyondAnyRace", RECORD_TIME_MAX * 2, RECORD_SCORE_MAX + 1},
                      DamagedCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<int>::min()}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr
