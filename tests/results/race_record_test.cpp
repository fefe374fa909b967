// The rules the end screen records and tells by: outcome lines, flags of table rows, the
// saved flag's clamp and a corrupt best time.
#include "results/race_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/monitor.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"

namespace tr::testing {
namespace {

// Calls the race_record functions directly with chosen figures, so no race or scene has to run.
// The outcome, ordinal and flag checks need no set-up. The best-time and unlock checks go through
// eng::SavedStore, whose static values outlive a single test, so both share a fixture that empties
// the store first. The outcome and unlock rules are tables of named rows, each run as a test of
// its own.
struct OutcomeCase {
    const char* name;
    Outcome reached;
    GameType gameType;
    int rank;
    const char* text;
};
std::string caseName(const OutcomeCase& c) {
    return c.name;
}
// GoogleTest looks up this overload by the argument's namespace and prints the name in its
// messages; without it a row would be dumped as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutcomeLine : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeLine, SaysHowTheRideEnded) {
    const OutcomeCase& c = GetParam();
    EXPECT_EQ(race_record::outcomeText(c.reached, c.gameType, c.rank), c.text);
}

// The rank shows in the text only for Finished: RanDry passes 16 and still reads "Out of fuel".
// TargetWon is the outcome here whose wording changes with the game type, hence a row for HP and
// one for SmashAndCrash.
INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, OutcomeLine,
    ::testing::Values(
        OutcomeCase{"FinishedThird", Outcome::Finished, GameType::Rally, 3, "Finished 3rd"},
        OutcomeCase{"FinishedEleventh", Outcome::Finished, GameType::Rally, 11, "Finished 11th"},
        OutcomeCase{"KnockOutFinishedSecond", Outcome::Finished, GameType::KnockOut, 2,
                    "Finished 2nd"},
        OutcomeCase{"RanDry", Outcome::OutOfFuel, GameType::Rally, 16, "Out of fuel"},
        OutcomeCase{"KnockedOut", Outcome::KnockedOut, GameType::KnockOut, 9, "Knocked-Out"},
        OutcomeCase{"ChaseWon", Outcome::TargetWon, GameType::HP, 1, "All targets taken down"},
        OutcomeCase{"SmashWon", Outcome::TargetWon, GameType::SmashAndCrash, 1,
                    "Smash count reached"},
        OutcomeCase{"TimeUp", Outcome::TimeUp, GameType::HP, 10, "Time up"},
        OutcomeCase{"Busted", Outcome::Busted, GameType::SmashAndCrash, 10, "Busted"}),
    case_names::ByCaseName());

// 12 and 13 end in 2 and 3 yet take "th", while 22 goes back to "nd", so the last digit alone
// cannot decide the suffix.
TEST(Ordinals, TeensTakeTh) {
    EXPECT_EQ(race_record::ordinal(1), "1st");
    EXPECT_EQ(race_record::ordinal(2), "2nd");
    EXPECT_EQ(race_record::ordinal(12), "12th");
    EXPECT_EQ(race_record::ordinal(13), "13th");
    EXPECT_EQ(race_record::ordinal(16), "16th");
    EXPECT_EQ(race_record::ordinal(22), "22nd");
}

TEST(SelectedFlag, OutsideOneToSixteenFallsBackToTheDefault) {
    // 0 and 17 are the nearest values outside the range; the streamed value tells which one
    // failed, as all four share this line.
    for (int saved : {0, -1, 17, 1000})
        EXPECT_EQ(race_record::clampedSelectedFlag(saved), DEFAULT_SELECTED_FLAG) << saved;
    EXPECT_EQ(race_record::clampedSelectedFlag(1), 1);
    EXPECT_EQ(race_record::clampedSelectedFlag(16), 16);
}

TEST(RowFlags, PlayerRosterAndUnknownNames) {
    const std::string me = "Rider";
    // Saved flags count from 1 and the result from 0, so the player's saved 5 gives 4. A saved 0
    // is out of range and gives the default, less one.
    EXPECT_EQ(race_record::flagIndexFor(me, me, 5), 4);
    EXPECT_EQ(race_record::flagIndexFor(me, me, 0), DEFAULT_SELECTED_FLAG - 1);
    EXPECT_EQ(race_record::flagIndexFor(Monitor::playerNames[0], me, 5), 0);
    const int last = Monitor::ROSTER_SIZE - 1;
    // The last roster name is held only to the valid index range, so the roster may change length
    // without breaking this check.
    const int flag = race_record::flagIndexFor(Monitor::playerNames[last], me, 5);
    EXPECT_GE(flag, 0);
    EXPECT_LT(flag, FLAG_COUNT);
    EXPECT_EQ(race_record::flagIndexFor("---", me, 5), -1) << "a placeholder row has no flag";
}

class SavedTimes : public ::testing::Test {
  protected:
    void SetUp() override { eng::SavedStore::deleteAll(); }
    eng::ScopedLogCapture log;
};

// Taken as it stands, -12.5 would be faster than every real time and could never be beaten. It
// therefore reads as 0, meaning no record, and 70.25 replaces it.
TEST_F(SavedTimes, AnUnusableBestTimeReadsAsNoneAndIsReplaced) {
    eng::SavedStore::setFloat(levelKey(keys::BEST_TIME, 4), -12.5f);
    EXPECT_EQ(race_record::bestTime(4), 0.0f);
    EXPECT_TRUE(log.contains("BestTime_4 holds an unusable time"));
    EXPECT_TRUE(race_record::recordBestTime(4, 70.25f));
    EXPECT_FLOAT_EQ(eng::SavedStore::getFloat(levelKey(keys::BEST_TIME, 4)), 70.25f);
}

TEST_F(SavedTimes, ANonPositiveRaceTimeIsNeverABest) {
    EXPECT_FALSE(race_record::recordBestTime(4, 0));
    EXPECT_FALSE(eng::SavedStore::hasKey(levelKey(keys::BEST_TIME, 4)));
}

// The fields are minutes, seconds and hundredths: 75.5 is 1 minute, 15 seconds and 50 hundredths.
// The fractions .5 and .25 are exact in binary, so float rounding cannot blur the expected text.
TEST(TimeText, ExamplesOfTheEndScreen) {
    EXPECT_EQ(GamePlay::getTimeString(0.0f), "00.00.00");
    EXPECT_EQ(GamePlay::getTimeString(75.5f), "01.15.50");
    EXPECT_EQ(GamePlay::getTimeString(600.25f), "10.00.25");
}

}  // namespace
}  // namespace tr::testing

namespace tr::testing {
namespace {

struct UnlockCase {
    const char* name;
    std::optional<int> nextKept;  // none: the key was never written
    int opened;                   // the level unlockNext reports opened, 0 for none
    int nextAfter;
};
std::string caseName(const UnlockCase& c) {
    return c.name;
}
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

// SavedTimes is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class NextLevel : public SavedTimes, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(NextLevel, OpensOnlyALevelStillLocked) {
    const UnlockCase& c = GetParam();
    const std::string prefix = race_record::rankPrefix(GameType::Rally);
    if (c.nextKept) eng::SavedStore::setInt(levelKey(prefix, 3), *c.nextKept);
    EXPECT_EQ(race_record::unlockNext(prefix, 2), c.opened);
    EXPECT_EQ(eng::SavedStore::getInt(levelKey(prefix, 3)), c.nextAfter);
}

// Winning level 2 looks at the key of level 3. A missing key counts as locked, and a rank already
// earned, such as 2, must survive rather than be reset to merely unlocked.
INSTANTIATE_TEST_SUITE_P(
    Keys, NextLevel,
    ::testing::Values(UnlockCase{"NeverWritten", std::nullopt, 3, SELECTION_RANK_UNLOCKED},
                      UnlockCase{"Locked", SELECTION_RANK_LOCKED, 3, SELECTION_RANK_UNLOCKED},
                      UnlockCase{"AlreadyOpen", SELECTION_RANK_UNLOCKED, 0,
                                 SELECTION_RANK_UNLOCKED},
                      UnlockCase{"WonWithSilver", 2, 0, 2}),
    case_names::ByCaseName{});

}  // namespace
}  // namespace tr::testing
