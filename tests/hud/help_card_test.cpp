// The help card of the target games and its controls: the card's resume and don't-show-again
// buttons under the pointer, the "?" button, the Help key and pad button, the races that carry
// no card, and the computer rider that closes the card with the pointer.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "hud/button_responder_help.h"
#include "platform/saved_store.h"
#include "race_ui_fixture.h"

namespace tr::test {
namespace {

// Pop-in of the card plus a frame: its buttons take input from then on.
constexpr float CARD_OPENS = 1.1f;
// The closing routine: one frame, then 1.2 s until the race runs.
constexpr float CARD_CLOSES = 1.2f;
constexpr float MARGIN = 0.1f;

// A police chase at level 2, first race since the game started: its card opens at once.
class HelpCardRace : public RaceUi {
  protected:
    void SetUp() override {
        prepareRaceWorld(false, false);
        loadRace(GameType::HP, 2);
    }
    void TearDown() override {
        GamePlay::dontShowPoliceChaseAlert = GamePlay::dontShowSmashAlert = 0;
        RaceUi::TearDown();
    }
    bool cardUp() { return race().helpAlert->activeInHierarchy(); }
    void openCard() {
        seconds(CARD_OPENS);
        ASSERT_TRUE(race().helpCardOpen());
    }
    // Runs a gesture: "click NAME" clicks a button with the pointer, anything else is a script.
    void gesture(const std::string& what) {
        if (what.rfind("click ", 0) == 0) {
            click(what.substr(6));
            return;
        }
        play(what);
        frames(4);
    }
};

TEST_F(HelpCardRace, TheResumeButtonClickedWithThePointerRunsTheRaceAfterTheCardCloses) {
    openCard();
    seconds(5);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting) << "the card holds the race";
    click("HelpResume");
    seconds(CARD_CLOSES - 3.0f / 60 - MARGIN);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    seconds(2 * MARGIN);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(cardUp());
    EXPECT_EQ(GamePlay::dontShowPoliceChaseAlert, 0);
}

// Clicked while the card still pops in, its buttons do nothing: they have no size yet.
TEST_F(HelpCardRace, AClickBeforeTheCardHasPoppedInLeavesItUp) {
    frames(20);
    click("HelpResume");
    seconds(3);
    EXPECT_TRUE(cardUp());
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
}

TEST_F(HelpCardRace, DontShowAgainKeepsTheCardAwayUntilTheGameEndsWithoutSavingIt) {
    openCard();
    const auto before = eng::SavedStore::all();
    click("HelpDontShowAgain");
    seconds(CARD_CLOSES + MARGIN);
    EXPECT_EQ(GamePlay::dontShowPoliceChaseAlert, 1);
    EXPECT_EQ(GamePlay::dontShowSmashAlert, 0) << "only this game's card";
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    const auto after = eng::SavedStore::all();
    ASSERT_EQ(after.size(), before.size()) << "the choice is not saved";
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].key, before[i].key);
    log.clear();
    loadRace(GameType::HP, 2);
    frames(2);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    seconds(2);
    EXPECT_FALSE(cardUp());
    EXPECT_LT(lineIndex("Inside showHelpPopUp"), 0);
}

// The target release comes 3 s into the race; an open card holds it until the race runs.
TEST_F(HelpCardRace, TheFirstTargetWaitsForTheCardToClose) {
    openCard();
    seconds(6);
    EXPECT_EQ(race().oppSpawnFlag, GamePlay::TargetRelease::Due) << "asked for, not yet released";
    click("HelpResume");
    seconds(CARD_CLOSES - MARGIN);
    EXPECT_EQ(race().oppSpawnFlag, GamePlay::TargetRelease::Due);
    seconds(2 * MARGIN);
    EXPECT_EQ(race().oppSpawnFlag, GamePlay::TargetRelease::Started);
}

TEST_F(HelpCardRace, ClosingTheCardAfterTheRaceEndedLeavesTheRaceOver) {
    openCard();
    race().setUp({.raceStatus = RaceStatus::Over});
    race().Resume();
    seconds(CARD_CLOSES + MARGIN);
    EXPECT_EQ(race().raceStatus, RaceStatus::Over);
    EXPECT_EQ(race().isPaused, 0);
}

// The card's controls and the "?" take no input while the card pops in or closes, or while
// the race waits: "?" stays still under a card already up.
TEST_F(HelpCardRace, TheQuestionButtonIgnoresClicksWhileTheCardHoldsTheRace) {
    openCard();
    log.clear();
    click("HelpButton");
    EXPECT_LT(lineIndex("Inside showHelpPopUp"), 0);
}

// How a player opens the card during a race, and closes it again.
struct HelpGesture {
    const char* name;
    const char* open;
    const char* close;
};
std::string caseName(const HelpGesture& g) {
    return g.name;
}
void PrintTo(const HelpGesture& g, std::ostream* os) {
    *os << g.name;
}

class HelpDuringARace : public HelpCardRace, public ::testing::WithParamInterface<HelpGesture> {
  protected:
    void SetUp() override {
        prepareRaceWorld(true, false);
        loadRace(GameType::HP, 2);
        frames(2);
    }
};

TEST_P(HelpDuringARace, PausesTheRaceBehindTheCardAndRidesOnWhenClosed) {
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    ASSERT_TRUE(shown("HelpButton"));
    gesture(GetParam().open);
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_FALSE(shown("PauseScreen"));
    seconds(CARD_OPENS);
    EXPECT_TRUE(race().helpCardOpen());
    gesture(GetParam().close);
    seconds(CARD_CLOSES + MARGIN);
    EXPECT_FALSE(cardUp());
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, HelpDuringARace,
    ::testing::Values(
        HelpGesture{"QuestionButtonThenResume", "click HelpButton", "click HelpResume"},
        HelpGesture{"KeyHTwice", "1 press H\n2 release H\n", "1 press H\n2 release H\n"},
        HelpGesture{"KeyF1ThenEnter", "1 press F1\n2 release F1\n",
                    "1 press Return\n2 release Return\n"},
        HelpGesture{"PadBackButtonTwice", "1 help\n", "1 help\n"}),
    case_names::ByCaseName());

// Races that have no card: levels above 3 of the target games, and the lap races.
struct NoCardRace {
    GameType gameType;
    int level;
};
std::string caseName(const NoCardRace& c) {
    return "GameType" + std::to_string(toCode(c.gameType)) + "Level" + std::to_string(c.level);
}
void PrintTo(const NoCardRace& c, std::ostream* os) {
    *os << caseName(c);
}

class RaceWithoutACard : public RaceUi, public ::testing::WithParamInterface<NoCardRace> {
  protected:
    void SetUp() override {
        prepareRaceWorld(false, false);
        loadRace(GetParam().gameType, GetParam().level);
        frames(2);
    }
};

TEST_P(RaceWithoutACard, NeitherShowsACardNorPausesForHelp) {
    EXPECT_FALSE(shown("HelpButton")) << "no \"?\" where no card would open";
    race().Help();
    seconds(2);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(race().helpAlert->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Races, RaceWithoutACard,
    ::testing::Values(NoCardRace{GameType::Rally, 1}, NoCardRace{GameType::KnockOut, 2},
                      NoCardRace{GameType::HP, 4}, NoCardRace{GameType::SmashAndCrash, 4},
                      NoCardRace{GameType::HP, 30}, NoCardRace{GameType::SmashAndCrash, 30}),
    case_names::ByCaseName());

class TargetGameAboveTheCardLevels : public RaceWithoutACard {};

TEST_P(TargetGameAboveTheCardLevels, RunsFromItsFirstFrame) {
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
}

INSTANTIATE_TEST_SUITE_P(Races, TargetGameAboveTheCardLevels,
                         ::testing::Values(NoCardRace{GameType::HP, 4},
                                           NoCardRace{GameType::SmashAndCrash, 4},
                                           NoCardRace{GameType::HP, 30},
                                           NoCardRace{GameType::SmashAndCrash, 30}),
                         case_names::ByCaseName());

// The computer rider closes the card through the pointer, so a resume button that takes no
// input keeps the race waiting.
class ComputerRiderAndTheCard : public HelpCardRace {
  protected:
    void SetUp() override {
        prepareRaceWorld(false, true);
        loadRace(GameType::SmashAndCrash, 1);
    }
};

TEST_F(ComputerRiderAndTheCard, TapsTheResumeButtonAndTheRaceRuns) {
    seconds(CARD_OPENS + CARD_CLOSES + 0.5f);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
    EXPECT_FALSE(cardUp());
}

TEST_F(ComputerRiderAndTheCard, CannotCloseTheCardWhenItsResumeButtonTakesNoInput) {
    object("HelpResume").transform.localScale.x = 0;
    seconds(5);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    EXPECT_TRUE(cardUp());
}

}  // namespace
}  // namespace tr::test
