// Pause and resume: every way of pausing a running race (the button, Escape, a pad's start
// button, losing the window's focus) and of resuming it, the sound on both sides, what the
// pause leaves frozen, and when pausing does nothing.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "hud/button_responder_pause.h"
#include "hud/button_responder_resume.h"
#include "platform/tween.h"
#include "race_ui_fixture.h"

namespace tr::test {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

struct PauseWay {
    const char* name;
    friend void PrintTo(const PauseWay& c, std::ostream* os) { *os << c.name; }
    // The script that pauses (frames from 1); empty: a click on the pause button.
    const char* script;
    bool asksForAnAdvert;
};
const PauseWay PAUSE_WAYS[] = {
    {"PauseButton", "", true},
    {"EscapeKey", "1 press Escape\n2 release Escape\n", true},
    {"PadStartButton", "1 pause\n", true},
    {"FocusLost", "1 focus 0\n", false},
};

class PauseTest : public RaceUi, public ::testing::WithParamInterface<PauseWay> {
  protected:
    void SetUp() override {
        RaceUi::SetUp();
        startRace();
        SoundBase::Instance->playGameplayMusic(0);
    }
    void pause(const PauseWay& way) {
        if (std::string(way.script).empty()) {
            click("PauseButton");
            return;
        }
        play(way.script);
        frames(3);
    }
};

TEST_P(PauseTest, PausingStopsTheRaceBehindThePauseScreenInSilence) {
    pause(GetParam());
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_TRUE(shown("PauseScreen"));
    EXPECT_FALSE(heard());
    EXPECT_TRUE(music().mute);
    EXPECT_TRUE(music().isPlaying()) << "muted, not stopped";
    EXPECT_EQ(interstitials, GetParam().asksForAnAdvert ? 1 : 0);
    const float gameTime = race().gameTime;
    seconds(1);
    EXPECT_EQ(race().gameTime, gameTime);
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseTest, ::testing::ValuesIn(PAUSE_WAYS),
                         case_names::ByCaseName());

const PauseWay RESUME_WAYS[] = {
    {"ResumeButton", "", false},
    {"EscapeKey", "1 press Escape\n2 release Escape\n", false},
    {"PadStartButton", "1 pause\n", false},
};

class ResumeTest : public PauseTest {};

TEST_P(ResumeTest, ResumingRunsTheRaceOnWithTheMusicUnmuted) {
    click("PauseButton");
    ASSERT_EQ(race().isPaused, 1);
    if (std::string(GetParam().script).empty()) {
        click("Resume");
    } else {
        play(GetParam().script);
        frames(3);
    }
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_TRUE(heard());
    EXPECT_FALSE(music().mute);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(interstitials, 1) << "resuming asks for no advert";
}

INSTANTIATE_TEST_SUITE_P(Ways, ResumeTest, ::testing::ValuesIn(RESUME_WAYS),
                         case_names::ByCaseName());

class PauseRace : public RaceUi {};

TEST_F(PauseRace, APauseDuringTheCountdownOrAfterTheFinishDoesNothing) {
    click("PauseButton");
    play("1 pause\n");
    frames(2);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    startRace();
    race().raceStatus = RACE_STATUS_OVER;
    play("1 pause\n");
    frames(2);
    EXPECT_EQ(race().isPaused, 0);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(interstitials, 0);
}

TEST_F(PauseRace, WhileTheCrashAlertIsUpNeitherPauseNorEscapeChangesTheRace) {
    startRace();
    crash(1, 0);
    seconds(1.1f);
    ASSERT_TRUE(shown("CrashAlert"));
    const int requests = interstitials;
    ButtonResponderPause::agent->pauseGame();
    play("1 press Escape\n2 release Escape\n");
    frames(3);
    EXPECT_EQ(race().isPaused, 1);
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_TRUE(shown("CrashAlert"));
    EXPECT_EQ(interstitials, requests);
}

// A click pauses every running tween, the pause button's own spring-back among them; those
// stay frozen, but the buttons the player needs after the resume are whole again.
TEST_F(PauseRace, AResumeLeavesOtherTweensFrozenButNotTheRaceButtons) {
    startRace();
    eng::GameObject& popUp = object("LapPopUp");
    popUp.transform.localScale = eng::Vec3(0);
    eng::Tweens::scale(popUp, eng::Vec3(1), 1);
    frames(5);
    click("PauseButton");
    const float frozenAt = popUp.transform.localScale.x;
    ASSERT_GT(frozenAt, 0);
    ASSERT_LT(frozenAt, 1);
    click("Resume");
    seconds(2);
    EXPECT_FLOAT_EQ(popUp.transform.localScale.x, frozenAt);
    EXPECT_FLOAT_EQ(object("PauseButton").transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(object("Throttle").transform.localScale.x, 1);
    eng::GameObject& later = eng::createObject("Later");
    eng::Tweens::scale(later, eng::Vec3(2), 0.5f);
    seconds(1);
    EXPECT_FLOAT_EQ(later.transform.localScale.x, 2) << "a tween started after the pause runs";
}

struct RaiseCase {
    const char* name;
    friend void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }
    int gameType;
    bool raised;
};
class PauseButtonPlace : public RaceScene, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(PauseButtonPlace, TheTargetGamesCarryThePauseButtonAFifteenthOfTheScreenHigher) {
    prepareRaceWorld(true, false);
    loadRace(GAME_TYPE_RALLY, 1);
    frames(2);
    const eng::Rect lapRace = eng::rectOf(ButtonResponderPause::agent->gameObject()).screenRect();
    loadRace(GetParam().gameType, 1);
    frames(2);
    const eng::Rect here = eng::rectOf(ButtonResponderPause::agent->gameObject()).screenRect();
    const float raise = GetParam().raised
                            ? ButtonResponderPause::TARGET_GAME_RAISE * eng::Input::screenHeight() /
                                  ButtonResponderPause::REFERENCE_HEIGHT
                            : 0;
    EXPECT_NEAR(here.y - lapRace.y, raise, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, PauseButtonPlace,
                         ::testing::Values(RaiseCase{"KnockOut", GAME_TYPE_KNOCK_OUT, false},
                                           RaiseCase{"PoliceChase", GAME_TYPE_HP, true},
                                           RaiseCase{"Smash", GAME_TYPE_SMASH_AND_CRASH, true}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
