// The target games: the police chase's target cycle (healths, meter, takedown timings, back
// pointer) and the pop-ups and warnings of both games.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../case_names.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race/shown.h"
#include "race_fixture.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

// Plays chase and smash races frame by frame and checks the state behind what the player sees as
// targets fall, cars are smashed and the clock runs low. TargetGame loads the race and supplies
// target(), meter() and takeDown(); its tests step time with seconds() and frames() and read the
// shared race and bike in between. A takedown needs a released target, so those tests first run
// INTRODUCTION_DONE seconds. The text suites call GamePlay's static text functions and load no
// race. Two more fixtures cover a race held by its help card and the size of the knock-out label.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

constexpr int THREE_TARGET_LEVEL = 13;
constexpr int ONE_TARGET_LEVEL = 5;
constexpr int SMASH_FOUR_LEVEL = 5;
// Seconds from the start of a chase to its first target. A 1 s run stays before it, and the 6 s
// run behind the help card would reach well past it.
constexpr float FIRST_RELEASE = 3;
// Release, the 0.02 s placement and 1 s settle, the camera's 4 s: the target then runs.
constexpr float INTRODUCTION_DONE = FIRST_RELEASE + 5.2f;

// A chase or smash race without help cards, driven frame by frame.
class TargetGame : public RaceScene {
  protected:
    void SetUp() override { prepareRaceWorld(true, false); }

    // Null until the first target is released, so tests check it or run INTRODUCTION_DONE first.
    Opponent* target() {
        auto& t = race().targetOpponent;
        return t ? t->getComponent<Opponent>() : nullptr;
    }
    // The fill is read from the indicator's first child; reordering the indicator's children would
    // make this read the wrong image.
    float meter() {
        return race()
            .targetIndicator->gameObject()
            .child(0)
            ->getComponent<eng::Image>()
            ->fillAmount;
    }
    // Takes the current target down as the bike's contact does.
    void takeDown() {
        // Health goes to zero before damageCar() runs, and the camera focus is started last, on
        // the car just damaged. The current target is dereferenced unchecked, so one must be out.
        target()->health = 0;
        target()->damageCar();
        race().startFocusDamagedOpponent();
    }
};

// The meter counts 0.2 for a target still standing: three give 0.6, and the takedowns bring it to
// 0.4, 0.2 and 0. Healths rise by 17 from one target to the next.
TEST_F(TargetGame, ChaseTargetsGetHealthsThirtyFourFiftyOneSixtyEightAndTheMeterStepsDown) {
    loadRace(GameType::HP, THREE_TARGET_LEVEL);
    frames(2);
    ASSERT_EQ(race().totalOpponents, 3);
    EXPECT_FLOAT_EQ(meter(), 0.6f);
    const float healths[] = {34, 51, 68};
    const float meters[] = {0.4f, 0.2f, 0.0f};
    seconds(INTRODUCTION_DONE);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("target " + std::to_string(k));
        ASSERT_NE(target(), nullptr);
        // Targets come out in the order of the parent's children, so round k must be facing child
        // k.
        EXPECT_EQ(&target()->gameObject(), race().opponentsParent->child(k));
        EXPECT_FLOAT_EQ(target()->health, healths[k]);
        EXPECT_FLOAT_EQ(target()->actualHealth, healths[k]);
        takeDown();
        frames(1);
        // An absolute tolerance, because the last value expected is 0, where the relative check of
        // EXPECT_FLOAT_EQ leaves almost no room for rounding.
        EXPECT_NEAR(meter(), meters[k], 1e-5f);
        // The next target appears 4 s after the takedown and needs 5.2 s more for its placement
        // and introduction. After the third takedown the same wait lets the win be set.
        seconds(4.1f + 5.2f);
    }
    EXPECT_EQ(race().winFlag, 1);
    EXPECT_EQ(race().opponentsTakenDown, 3);
}

TEST_F(TargetGame, TheNextTargetAppearsFourSecondsAfterATakedownAndTheCameraFocusHoldsTwo) {
    loadRace(GameType::HP, THREE_TARGET_LEVEL);
    seconds(INTRODUCTION_DONE);
    eng::GameObject& second = *race().opponentsParent->child(1);
    takeDown();
    frames(1);
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_TAKEDOWN);
    seconds(1.9f);
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_TAKEDOWN);
    seconds(0.2f);
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_NONE);
    EXPECT_EQ(race().lapPopUpLabel->text, "Takedowns: 1\n2 remaining");
    seconds(1.8f);
    EXPECT_FALSE(second.activeSelf());
    seconds(0.15f);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_FALSE(race().opponentsParent->child(0)->activeSelf());
    // The camera introduction: 1 s settle, then 4 s of focus on the new target, with a white
    // flash once the camera is on it, fading out over its last seconds.
    seconds(1.1f);
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_TARGET_INTRO);
    EXPECT_FALSE(isShowing(race().whiteAlertBg)) << "no flash while the camera moves";
    seconds(1.0f);
    ASSERT_TRUE(isShowing(race().whiteAlertBg));
    // Taken by value, so the later alpha is compared with the flash at its height and not with the
    // label's current colour.
    const eng::Color lit = race().whiteAlertBg->color;
    EXPECT_GT(std::min({lit.r, lit.g, lit.b}), 0.9f) << "the flash is white";
    EXPECT_GT(lit.a, 0.5f);
    seconds(2.0f);
    ASSERT_TRUE(isShowing(race().whiteAlertBg));
    EXPECT_LT(race().whiteAlertBg->color.a, lit.a / 2) << "it fades out";
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_TARGET_INTRO);
    seconds(1.0f);
    EXPECT_EQ(race().speedFlag, GamePlay::FOCUS_NONE);
    EXPECT_FALSE(isShowing(race().whiteAlertBg));
}

// The win is flagged by 2.1 s after the takedown while the bike still counts as racing. The
// outcome follows by 5.2 s, three seconds after the two-second focus ends.
TEST_F(TargetGame, TakingDownTheLastTargetWinsThreeSecondsLaterAndLogsFinishOnce) {
    loadRace(GameType::HP, ONE_TARGET_LEVEL);
    seconds(INTRODUCTION_DONE);
    takeDown();
    seconds(2.1f);
    EXPECT_EQ(race().lapPopUpLabel->text, "All Takedowns Complete");
    EXPECT_EQ(race().winFlag, 1);
    EXPECT_EQ(bike().reached, Outcome::Racing);
    seconds(3.1f);
    EXPECT_EQ(bike().reached, Outcome::TargetWon);
    EXPECT_EQ(bike().rank, 1);
    int finishes = 0;
    // Whole lines are compared, so a longer line that merely contains the word does not add to the
    // count.
    for (const auto& line : log.lines()) finishes += line == "finish" ? 1 : 0;
    EXPECT_EQ(finishes, 1);
}

// ---- back pointer ----

struct PointerCase {
    const char* name;
    friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
    bool targetExists;
    // Metres of road from the bike to the target; a negative value puts the target behind.
    float targetZ;
    float health;
    bool shown;
};

class BackPointerTest : public TargetGame, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(BackPointerTest, ShowsOnlyForALiveTargetBehindTheBike) {
    const PointerCase& c = GetParam();
    loadRace(GameType::HP, ONE_TARGET_LEVEL);
    // One second ends before the first release at 3 s, which gives the case without a target.
    seconds(c.targetExists ? INTRODUCTION_DONE : 1);
    if (c.targetExists) {
        ASSERT_NE(target(), nullptr);
        target()->health = c.health;
        // The placement follows road progress, so the target is put back by its distance.
        const float z = bike().transform().position().z + c.targetZ;
        // Both distances are moved together. With the bike at z 0, a targetZ of -20 leaves the
        // target 20 short of the bike on each of them.
        target()->currDistance = bike().currDistance + z;
        target()->distance = bike().distance + z;
    }
    frames(2);
    EXPECT_EQ(race().opponentBackPointer->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackPointerTest,
    ::testing::Values(PointerCase{"HiddenBeforeAnyTarget", false, 0, 0, false},
                      PointerCase{"HiddenWhileTheTargetIsAhead", true, 40, 34, false},
                      PointerCase{"HiddenOnceTheTargetHasNoHealth", true, -20, 0, false},
                      PointerCase{"ShownForALiveTargetBehind", true, -20, 34, true}),
    case_names::ByCaseName{});

// ---- pop-up texts ----

struct SmashTextCase {
    const char* name;
    friend void PrintTo(const SmashTextCase& c, std::ostream* os) { *os << c.name; }
    int destroyed;
    // The remainder in the text is this minus destroyed: 3 - 1 reads "2 remaining". With none
    // destroyed the text announces the task, and once the two are equal it reports the target
    // reached.
    int toDestroy;
    // Appears in the announcement alone, where 75 prints without decimals and 99.5 keeps its
    // fraction.
    float seconds;
    const char* text;
};

class SmashTextTest : public ::testing::TestWithParam<SmashTextCase> {};

TEST_P(SmashTextTest, ThePopUpReadsAsWritten) {
    const SmashTextCase& c = GetParam();
    EXPECT_EQ(GamePlay::smashedText(c.destroyed, c.toDestroy, c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmashTextTest,
    ::testing::Values(
        SmashTextCase{"AnnouncementOfThree", 0, 3, 75, "Smash 3 cars\n in 75 seconds."},
        SmashTextCase{"AnnouncementKeepsAFraction", 0, 4, 99.5f, "Smash 4 cars\n in 99.5 seconds."},
        SmashTextCase{"ASmashCounts", 1, 3, 40, "Smashed: 1\n2 remaining"},
        SmashTextCase{"TheTargetReached", 3, 3, 10, "Target\nAchived"}),
    case_names::ByCaseName{});

struct TakeDownTextCase {
    const char* name;
    friend void PrintTo(const TakeDownTextCase& c, std::ostream* os) { *os << c.name; }
    int takenDown;
    int targets;
    const char* text;
};

class TakeDownTextTest : public ::testing::TestWithParam<TakeDownTextCase> {};

// The last takedown replaces the count altogether, so no text reads "0 remaining".
TEST_P(TakeDownTextTest, ThePopUpReadsAsWritten) {
    const TakeDownTextCase& c = GetParam();
    EXPECT_EQ(GamePlay::takeDownText(c.takenDown, c.targets), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TakeDownTextTest,
    ::testing::Values(TakeDownTextCase{"OneOfThree", 1, 3, "Takedowns: 1\n2 remaining"},
                      TakeDownTextCase{"TheLast", 3, 3, "All Takedowns Complete"}),
    case_names::ByCaseName{});

TEST_F(TargetGame, TheSmashGameAnnouncesItsTaskAtTheStart) {
    loadRace(GameType::SmashAndCrash, SMASH_FOUR_LEVEL);
    frames(2);
    EXPECT_EQ(race().lapPopUpLabel->text, "Smash 4 cars\n in 100 seconds.");
    EXPECT_GE(lineIndex("showing..."), 0);
}

TEST_F(TargetGame, BustedIsOneAndAHalfTimesTheLabelsSizeHoweverOftenItShows) {
    loadRace(GameType::SmashAndCrash, SMASH_FOUR_LEVEL);
    frames(2);
    // Read before the first pop-up, since the label is enlarged by showing it.
    const int size = race().lapPopUpLabel->fontSize;
    bike().isKnockedOut = 1;
    for (int call = 0; call < 3; ++call) {
        race().startSmashedPopUp();
        frames(1);
    }
    EXPECT_EQ(race().lapPopUpLabel->text, "Busted");
    // The cast drops the fraction, so a size of 45 gives 67. Growth that built up over the three
    // calls would end near 3.4 times the size.
    EXPECT_EQ(race().lapPopUpLabel->fontSize, static_cast<int>(static_cast<float>(size) * 1.5f));
    EXPECT_GE(lineIndex("showSmashedPopUp: 1"), 0);
}

TEST_F(TargetGame, TheSmashThatReachesTheCountShowsTargetAchivedAndStartsTheWin) {
    loadRace(GameType::SmashAndCrash, SMASH_FOUR_LEVEL);
    frames(2);
    // Sets the count straight to its goal, so the next pop-up is the one that finds the task done.
    race().setUp({.totalDestroyed = race().toBeDestroyed});
    race().startSmashedPopUp();
    frames(1);
    EXPECT_EQ(race().lapPopUpLabel->text, "Target\nAchived");
    EXPECT_EQ(race().winFlag, 1);
    // The win is flagged at once but the outcome waits: still racing at 2.4 s, won by 2.6 s.
    seconds(2.4f);
    EXPECT_EQ(bike().reached, Outcome::Racing);
    seconds(0.2f);
    EXPECT_EQ(bike().reached, Outcome::TargetWon);
}

// ---- time warning ----

struct WarningCase {
    const char* name;
    friend void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    int level;
};

class TimeWarningTest : public TargetGame, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(TimeWarningTest, TimesUpShowsOnceWithTenSecondsLeft) {
    const WarningCase& c = GetParam();
    loadRace(c.gameType, c.level);
    seconds(4);
    // Setting the clock to 10.2 puts the ten-second mark between the two checks: about 10.1 is
    // left at the first and 9.9 at the second.
    race().setUp({.gameTime = 10.2f});
    seconds(0.1f);
    EXPECT_FALSE(isShowing(race().popUpLabel));
    seconds(0.2f);
    ASSERT_TRUE(isShowing(race().popUpLabel));
    EXPECT_EQ(race().popUpLabel->text, "Time's up");
    // Hidden by hand so that a second showing would be noticed during the next second, with the
    // clock still under ten.
    race().popUpLabel->gameObject().setActive(false);
    seconds(1);
    EXPECT_FALSE(isShowing(race().popUpLabel));
}

INSTANTIATE_TEST_SUITE_P(Games, TimeWarningTest,
                         ::testing::Values(WarningCase{"PoliceChase", GameType::HP, 5},
                                           WarningCase{"Smash", GameType::SmashAndCrash, 5}),
                         case_names::ByCaseName{});

// ---- the help card's wait ----

class ChaseBehindTheCard : public RaceScene {};

// Six seconds is twice the time to the first release. The release must still be due afterwards,
// which shows that the wait holds back its timer as well as the bike.
TEST_F(ChaseBehindTheCard, TheBikeGainsNoRoadAndNoTargetWhileTheCardHoldsTheRace) {
    loadRace(GameType::HP, 2);
    frames(2);
    const float start = bike().distance;
    seconds(6);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    EXPECT_FLOAT_EQ(bike().distance, start);
    EXPECT_EQ(race().oppSpawnFlag, GamePlay::TargetRelease::Due);
    EXPECT_FALSE(race().targetOpponent);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// The knock-out pop-up takes the same share of the screen at any size: the canvas scales it,
// and nothing scales it again by the screen's height.
class KnockOutLabel : public RaceScene {};

TEST_F(KnockOutLabel, TakesTheSameShareOfTheScreenAtEverySize) {
    float shares[2] = {0, 0};
    const int heights[2] = {720, 1080};
    for (int i = 0; i < 2; ++i) {
        // Both heights divide evenly into 16:9, giving 1280x720 and 1920x1080, so the shape stays
        // the same and the size alone changes.
        const int h = heights[i], w = h * 16 / 9;
        prepareRaceWorld(true, false);
        // Drops the script of the previous round, whose frame number has passed, before a new one
        // is built from the current frame count.
        engine.setInputScript(nullptr);
        auto script = std::make_shared<eng::InputScript>();
        std::string error;
        ASSERT_TRUE(script->parse(std::to_string(eng::Time::frameCount + 1) + " screen " +
                                      std::to_string(w) + " " + std::to_string(h) + "\n",
                                  error))
            << error;
        engine.setInputScript(script);
        loadRace(GameType::KnockOut, 1);
        frames(2);
        race().popUpKOLabel();
        eng::GameObject* label = eng::findObject("KOLabel");
        ASSERT_NE(label, nullptr);
        // A height relative to the window. A label scaled a second time by the screen's height
        // would take 1.5 times the share at 1080 that it takes at 720.
        shares[i] = eng::rectOf(*label).screenRect().h / static_cast<float>(h);
    }
    EXPECT_NEAR(shares[1], shares[0], 0.001f);
}

}  // namespace
}  // namespace tr::test
