// The level screen's ticker shows a game type's goal in two halves: together they read as the
// goal, neither runs much longer than a short line, and a break between sentences or clauses
// is taken when one lies near the middle.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "menus/help_screen.h"
#include "progress/progress_keys.h"
#include "ui/text_fit.h"

namespace tr {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// Longest half, in letters, that fits the ticker's gap at its font on the narrowest screen.
constexpr int LONGEST_HALF = 60;

struct TipCase {
    const char* name;
    GameType gameType;
};

class GoalTips : public ::testing::TestWithParam<TipCase> {};

TEST_P(GoalTips, TwoShortHalvesReadAsTheWholeGoal) {
    const std::string goal = HelpScreen::goalOf(GetParam().gameType);
    const auto [first, second] = HelpScreen::tipLines(GetParam().gameType);
    EXPECT_EQ(first + " " + second, goal);
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_LE(letterCount(first), LONGEST_HALF) << first;
    EXPECT_LE(letterCount(second), LONGEST_HALF) << second;
}

INSTANTIATE_TEST_SUITE_P(GameTypes, GoalTips,
                         ::testing::Values(TipCase{"LapRace", GameType::Rally},
                                           TipCase{"KnockOut", GameType::KnockOut},
                                           TipCase{"PoliceChase", GameType::HP},
                                           TipCase{"SmashMode", GameType::SmashAndCrash}),
                         case_names::ByCaseName{});

TEST(GoalTips, TheLapRaceSplitsBetweenItsSentences) {
    const auto [first, second] = HelpScreen::tipLines(GameType::Rally);
    EXPECT_EQ(first, "Lap Race: ride the laps against 15 rivals.");
}

TEST(GoalTips, AnUnknownGameTypeGivesTwoEmptyHalves) {
    const auto [first, second] = HelpScreen::tipLines(static_cast<GameType>(9));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace tr
