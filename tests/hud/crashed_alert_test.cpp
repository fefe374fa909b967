// The crash alert: one alert per crash however many flags are raised, none while the race is
// paused, and what continue, restart and leave do to the race, the flags and the sound.
#include "hud/crashed_alert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../case_names.h"
#include "hud/button_responder_pause.h"
#include "platform/tween.h"
#include "race/race_screens.h"
#include "race/telemetry.h"
#include "race_ui_fixture.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

struct CrashCase {
    const char* name;
    friend void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }
    SideHit side;
    OpponentHit opponent;
    // The flags a continue leaves for the bike's recovery.
    SideHit sideAfterContinue;
    OpponentHit opponentAfterContinue;
};
const CrashCase CRASHES[] = {
    {"RightSideCrash", SideHit::Right, OpponentHit::None, SideHit::Recovering, OpponentHit::None},
    {"LeftSideCrash", SideHit::Left, OpponentHit::None, SideHit::Recovering, OpponentHit::None},
    {"HealthEmptied", SideHit::None, OpponentHit::HealthGone, SideHit::None,
     OpponentHit::Continued},
    {"SideCrashAndHitInTheSameFrame", SideHit::Right, OpponentHit::HealthGone, SideHit::Recovering,
     OpponentHit::Continued},
};

class CrashedAlertTest : public RaceUi, public ::testing::WithParamInterface<CrashCase> {
  protected:
    void SetUp() override {
        RaceUi::SetUp();
        startRace();
    }
};

TEST_P(CrashedAlertTest, OneCrashShakesThenOpensOneSilentAlertAfterASecond) {
    crash(GetParam().side, GetParam().opponent);
    frames(1);
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_EQ(race().health, 0);
    EXPECT_GT(eng::Tweens::count(race().gameObject()), 0) << "the camera shakes";
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(interstitials, 0);
    seconds(0.9f);
    EXPECT_FALSE(shown("CrashAlert"));
    seconds(0.2f);
    EXPECT_TRUE(shown("CrashAlert"));
    EXPECT_TRUE(CrashedAlert::agent->isUp());
    EXPECT_FALSE(heard());
    EXPECT_EQ(interstitials, 1);
    seconds(2);
    EXPECT_EQ(RaceScreens::crashesShown, 1);
    EXPECT_EQ(interstitials, 1) << "one request per crash";
}

TEST_P(CrashedAlertTest, ContinueRestoresHealthAndClearsTheFlagsAfterTheRecovery) {
    eng::Vec3 at = bike().transform().position();
    at.x = 5;
    bike().transform().setPosition(at);
    crash(GetParam().side, GetParam().opponent);
    seconds(1.1f);
    click("CrashContinue");
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    EXPECT_TRUE(heard());
    EXPECT_EQ(Player::sideHitFlag, GetParam().sideAfterContinue);
    EXPECT_EQ(Player::opponentHitFlag, GetParam().opponentAfterContinue);
    if (GetParam().side != SideHit::None) {
        EXPECT_FLOAT_EQ(bike().transform().position().x, 0) << "the bike recentres";
    }
    seconds(0.7f);
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(RaceScreens::continuesTaken, 1);
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashedAlertTest, ::testing::ValuesIn(CRASHES),
                         case_names::ByCaseName());

class CrashedAlertRace : public RaceUi {
  protected:
    void SetUp() override {
        RaceUi::SetUp();
        startRace();
    }
    void crashAndWait() {
        crash(SideHit::Right, OpponentHit::None);
        seconds(1.1f);
        ASSERT_TRUE(shown("CrashAlert"));
    }
};

TEST_F(CrashedAlertRace, ACrashWhilePausedWaitsForTheResumeThenOpensTheAlert) {
    ButtonResponderPause::agent->pauseGame();
    crash(SideHit::Left, OpponentHit::None);
    seconds(2);
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(RaceScreens::crashesShown, 0);
    click("Resume");
    seconds(1.1f);
    EXPECT_TRUE(shown("CrashAlert"));
    EXPECT_FALSE(shown("PauseScreen"));
}

TEST_F(CrashedAlertRace, TheTelemetryCountsTheAlertsAndTheContinues) {
    crashAndWait();
    const std::string during = Telemetry::row(1);
    // isPaused, crashesShown, continuesTaken, then the empty pop-up and the target counts.
    EXPECT_EQ(during.substr(during.size() - 11), ",1,1,0,,0,0");
    click("CrashContinue");
    const std::string after = Telemetry::row(1);
    EXPECT_EQ(after.substr(after.size() - 11), ",0,1,1,,0,0");
}

TEST_F(CrashedAlertRace, RestartingDuringTheAlertStartsTheRaceAfreshWithoutFlags) {
    crashAndWait();
    click("CrashRestart");
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_TRUE(heard());
}

// The flag reset routine dies with the scene; the new bike clears the flags itself, so the
// next race steers.
TEST_F(CrashedAlertRace, RestartingWithinTheRecoveryLeavesTheNextRaceSteerable) {
    crashAndWait();
    click("CrashContinue");
    ASSERT_NE(Player::sideHitFlag, SideHit::None);
    CrashedAlert::agent->RestartGame();
    frames(2);
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
    startRace();
    const float x = bike().transform().position().x;
    play("1 press Up\n1 press Right\n");
    seconds(2);
    EXPECT_GT(bike().transform().position().x, x);
}

// Without a mouse: Enter, Space or the pad's south button press the focused button, which
// starts on Continue; the arrows move to the others.
struct AlertKeys {
    const char* name;
    friend void PrintTo(const AlertKeys& c, std::ostream* os) { *os << c.name; }
    const char* script;
    bool restarted;
};

class CrashAlertKeys : public CrashedAlertRace, public ::testing::WithParamInterface<AlertKeys> {};

TEST_P(CrashAlertKeys, TheAlertAnswersTheKeysAndThePad) {
    crashAndWait();
    play(GetParam().script);
    frames(8);
    EXPECT_FALSE(shown("CrashAlert"));
    if (GetParam().restarted) {
        EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
        return;
    }
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    EXPECT_EQ(RaceScreens::continuesTaken, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CrashAlertKeys,
    ::testing::Values(AlertKeys{"EnterContinues", "1 press Return\n2 release Return\n", false},
                      AlertKeys{"PadSouthContinues", "1 jump\n", false},
                      AlertKeys{"DownThenEnterRestarts",
                                "1 press Down\n2 release Down\n4 press Return\n5 release Return\n",
                                true}),
    case_names::ByCaseName());

// One script rides the whole way: throttle held, a crash two seconds in, the alert's continue
// clicked by the pointer once the alert is up, and the ride goes on.
TEST_F(CrashedAlertRace, AScriptedRaceRidesOnAfterTheAlertsContinueIsClicked) {
    const std::string at = centreOf("CrashContinue");
    play("1 press Up\n200 pointer down " + at + "\n202 pointer up\n");
    seconds(2);
    crash(SideHit::None, OpponentHit::HealthGone);
    frames(1);
    const float stoppedAt = bike().distance;
    frames(60);
    EXPECT_TRUE(shown("CrashAlert"));
    EXPECT_FLOAT_EQ(bike().distance, stoppedAt) << "the race stands while the alert is up";
    frames(80);
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    EXPECT_EQ(race().isPaused, 0);
    frames(60);
    EXPECT_GT(bike().distance, stoppedAt);
}

// Three times the bike runs into the back of a rival: health 2, 1, 0, the alert, and the
// pointer's continue gives a full three again.
TEST_F(CrashedAlertRace, ThreeRearHitsEmptyTheHealthAndTheContinueRefillsIt) {
    Opponent* rival = nullptr;
    for (auto* obj : race().opponentsParent->children())
        if ((rival = obj->getComponent<Opponent>())) break;
    ASSERT_NE(rival, nullptr);
    std::vector<float> healths;
    for (int hit = 0; hit < 3; ++hit) {
        // Just ahead of the bike on its own line: the next frames place it inside the bike.
        rival->distance = bike().distance + 0.5f;
        rival->transform().setPositionX(bike().transform().position().x);
        frames(2);
        healths.push_back(race().health);
        rival->distance = bike().distance + 200;
        frames(2);
    }
    EXPECT_EQ(healths, (std::vector<float>{2, 1, 0}));
    seconds(1.5f);
    ASSERT_TRUE(shown("CrashAlert"));
    click("CrashContinue");
    seconds(1);
    EXPECT_FALSE(shown("CrashAlert"));
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
}

// The computer rider takes the continue as soon as the alert is up, so a headless race still
// runs to its outcome.
TEST_F(RaceScene, TheComputerRiderTakesTheAlertsContinue) {
    prepareRaceWorld(true, true);
    clearCrashFlags();
    loadRace(GameType::Rally, 1);
    seconds(5);
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    Player::opponentHitFlag = OpponentHit::HealthGone;
    seconds(1.2f);
    EXPECT_EQ(RaceScreens::crashesShown, 1);
    EXPECT_EQ(RaceScreens::continuesTaken, 1);
    EXPECT_FALSE(CrashedAlert::agent->isUp());
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    clearCrashFlags();
}

struct LeaveCase {
    const char* name;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
    bool levelScreenExists;
    const char* scene;
};
class LeaveTest : public RaceUi, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, LeavingClearsTheFlagsStopsTheMusicAndLoadsTheLevelScreen) {
    if (GetParam().levelScreenExists)
        eng::Scenes::registerScene(CrashedAlert::LEVEL_SELECTION_SCENE,
                                   [] { eng::createObject("LevelScreen"); });
    startRace();
    SoundBase::Instance->playGameplayMusic(0);
    ButtonResponderPause::agent->pauseGame();
    music().mute = true;
    crash(SideHit::None, OpponentHit::HealthGone);
    CrashedAlert::agent->LevelSelection();
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), GetParam().scene);
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    EXPECT_FALSE(music().mute);
    EXPECT_FALSE(music().isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveTest,
                         ::testing::Values(LeaveCase{"ToTheLevelScreen", true,
                                                     CrashedAlert::LEVEL_SELECTION_SCENE},
                                           LeaveCase{"ToTheStartScreenWhileThereIsNoLevelScreen",
                                                     false, CrashedAlert::START_SCENE}),
                         case_names::ByCaseName());

// ---- a fair restart ----

// A knock-out rival, knocked out and braked to a standstill, stands just ahead of the bike.
// The throttle is held and nothing steers, as a new player rides. Pinned behind it at the
// road's edge, the bike runs into its back until its health is gone; sent into the rail
// beside it, the bike's side crash recentres it behind a rival stopped in the middle.
struct PinCase {
    const char* name;
    friend void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }
    float bikeX;
    float rivalX;
};
const PinCase PINS[] = {
    {"BehindARivalAtTheLeftEdge", -19, -19},
    {"BehindARivalAtTheRightEdge", 19, 19},
    {"IntoTheRailBesideARivalInTheMiddle", 22.8f, 0},
};

class PinnedBike : public RaceUi, public ::testing::WithParamInterface<PinCase> {
  protected:
    static constexpr float RIVAL_AHEAD = 6;
    static constexpr float CRASH_WITHIN_SECONDS = 10;
    void SetUp() override {
        RaceUi::SetUp();
        loadRace(GameType::KnockOut, 1);
        startRace();
    }
    // Knocked out as the race does it: out of the field, braking to a stop.
    Opponent& stoppedRival(float x) {
        Opponent* rival = nullptr;
        for (auto* obj : race().opponentsParent->children())
            if ((rival = obj->getComponent<Opponent>())) break;
        EXPECT_NE(rival, nullptr);
        rival->isKnockedOut = 1;
        rival->speed.z = 0;
        rival->distance = bike().distance + RIVAL_AHEAD;
        rival->currDistance = bike().currDistance + RIVAL_AHEAD;
        rival->gameObject().setParent(nullptr, true);
        rival->transform().setPositionX(x);
        return *rival;
    }
    void rideUntilTheAlert() {
        for (int i = 0; i < CRASH_WITHIN_SECONDS * 60 && !CrashedAlert::agent->isUp(); ++i)
            frames(1);
    }
};

TEST_P(PinnedBike, ContinueRestartsTheBikeClearOfTheRivalThatStoppedIt) {
    Opponent& rival = stoppedRival(GetParam().rivalX);
    eng::Vec3 p = bike().transform().position();
    p.x = GetParam().bikeX;
    bike().transform().setPosition(p);
    play("1 press Up\n");
    rideUntilTheAlert();
    ASSERT_TRUE(CrashedAlert::agent->isUp());
    click("CrashContinue");
    play("1 press Up\n");
    const eng::Bounds own = bike().getComponent<eng::BoxCollider>()->bounds();
    const eng::Bounds theirs = rival.getComponent<eng::BoxCollider>()->bounds();
    EXPECT_GT(std::fabs(own.center.x - theirs.center.x), own.extents.x + theirs.extents.x)
        << "restarted nose to tail with the rival";
    seconds(4);
    EXPECT_EQ(RaceScreens::crashesShown, 1) << "crashed again straight after continue";
    EXPECT_EQ(race().health, Player::FULL_HEALTH);
    EXPECT_GT(bike().distance, rival.distance) << "the bike rides on past the rival";
}

INSTANTIATE_TEST_SUITE_P(Pins, PinnedBike, ::testing::ValuesIn(PINS), case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
