// A game controller as a player holds it, through SDL's virtual joystick in a real window: the
// d-pad and face buttons walk the menus, the triggers and stick ride the race, start pauses it.
#ifdef THROTTLE_WINDOWED
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "menus/options_screen.h"
#include "platform/saved_store.h"
#include "progress/key_bindings.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"
#include "window_fixture.h"

namespace tr::window_test {
namespace {

constexpr Sint16 FULL = SDL_JOYSTICK_AXIS_MAX;
constexpr int PAD_WIDTH = 640;
constexpr int PAD_HEIGHT = 360;

// A controller plugged in before the window's first frame, which is when the game looks for one.
class WindowPad : public WindowRun {
  protected:
    void SetUp() override {
        WindowRun::SetUp();
        // SDL drops pad input while no window has the keyboard focus, and an off-screen
        // window never gets it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        WindowRun::TearDown();
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void hold(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, which, value);
    }
    // Presses and lets go of a button, as a thumb does, and lets the screen answer.
    void press(SDL_GameControllerButton button) {
        hold(button, true);
        frames(3);
        hold(button, false);
        frames(6);
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

struct MenuStep {
    SDL_GameControllerButton button;
    const char* scene;  // where the press leads
};

struct PadMenuCase {
    const char* name;
    const char* start;
    std::vector<MenuStep> steps;
    friend void PrintTo(const PadMenuCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const PadMenuCase& c) {
    return c.name;
}

class PadMenus : public WindowPad, public ::testing::WithParamInterface<PadMenuCase> {};

TEST_P(PadMenus, FaceButtonsAndDpadWalkTheScreens) {
    const PadMenuCase& c = GetParam();
    OPEN_WINDOW_OR_SKIP(PAD_WIDTH, PAD_HEIGHT);
    load(c.start);
    frames(10);
    for (const MenuStep& step : c.steps) {
        press(step.button);
        frames(20);
        EXPECT_EQ(scene(), step.scene)
            << "after " << SDL_GameControllerGetStringForButton(step.button);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PadMenus,
                         ::testing::Values(
                             // From the name field the d-pad goes down to the lap race, south rides
                             // into its levels, east comes back.
                             PadMenuCase{"LapRaceAndBack",
                                         "MainMenu",
                                         {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "MainMenu"},
                                          {SDL_CONTROLLER_BUTTON_A, "LevelSelection"},
                                          {SDL_CONTROLLER_BUTTON_B, "MainMenu"}}},
                             PadMenuCase{
                                 "HelpAndBack", "Help", {{SDL_CONTROLLER_BUTTON_B, "MainMenu"}}},
                             // A new player's way in: the lap race, its first level, the
                             // preview's Start.
                             PadMenuCase{"LapRaceIntoItsFirstRace",
                                         "MainMenu",
                                         {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "MainMenu"},
                                          {SDL_CONTROLLER_BUTTON_A, "LevelSelection"},
                                          {SDL_CONTROLLER_BUTTON_A, "LevelReview"},
                                          {SDL_CONTROLLER_BUTTON_A, "GamePlay"}}}),
                         case_names::ByCaseName());

class PadRace : public WindowPad {
  protected:
    // Past the count-down, the bike on the grid.
    void ride() {
        OPEN_WINDOW_OR_SKIP(PAD_WIDTH, PAD_HEIGHT);
        load("GamePlay");
        ASSERT_NE(GamePlay::agent, nullptr);
        while (GamePlay::agent->raceStatus != RaceStatus::Running && frameBudget_-- > 0) frames(1);
        ASSERT_EQ(GamePlay::agent->raceStatus, RaceStatus::Running);
    }
    int frameBudget_ = 600;
};

TEST_F(PadRace, TheRightTriggerRidesAndTheStickSteers) {
    ride();
    if (IsSkipped()) return;
    const Player& bike = *GamePlay::player;
    const float x0 = bike.transform().position().x;
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FULL);
    frames(60);
    EXPECT_GT(bike.speed.z, 0.5f) << "a second on the throttle";
    const float straight = bike.transform().position().x;
    EXPECT_NEAR(straight, x0, 0.5f) << "no steering yet";
    axis(SDL_CONTROLLER_AXIS_LEFTX, FULL);
    frames(30);
    EXPECT_GT(bike.transform().position().x, straight + 1) << "the stick pushed right";
    axis(SDL_CONTROLLER_AXIS_LEFTX, -FULL);
    const float right = bike.transform().position().x;
    frames(45);
    EXPECT_LT(bike.transform().position().x, right - 1) << "the stick pushed left";
}

TEST_F(PadRace, TheStartButtonPausesAndResumes) {
    ride();
    if (IsSkipped()) return;
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(GamePlay::agent->isPaused, 1);
    EXPECT_TRUE(object("PauseScreen").activeInHierarchy());
    press(SDL_CONTROLLER_BUTTON_START);
    frames(30);
    EXPECT_EQ(GamePlay::agent->isPaused, 0);
    EXPECT_FALSE(object("PauseScreen").activeInHierarchy());
}

// The pause screen's focus starts on Resume; the d-pad reaches "Level selection" below
// Restart, and east goes back from there to the main menu.
TEST_F(PadRace, APausedRaceIsLeftForTheLevelsAndTheMenuWithThePad) {
    ride();
    if (IsSkipped()) return;
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(GamePlay::agent->isPaused, 1);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    frames(20);
    EXPECT_EQ(scene(), "LevelSelection");
    press(SDL_CONTROLLER_BUTTON_B);
    frames(20);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(PadRace, AButtonReboundInTheOptionsFiresItsNewActionAndTheOldOneNoLonger) {
    OPEN_WINDOW_OR_SKIP(PAD_WIDTH, PAD_HEIGHT);
    load("Options");
    frames(10);
    ASSERT_NE(OptionsScreen::latest, nullptr);
    // The Jump row's pad slot pressed: the next button pressed is Jump's.
    OptionsScreen::latest->waitForPadButton(eng::Action::Jump);
    frames(2);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(eng::SavedStore::getString("PadJump"), "RightShoulder");
    EXPECT_EQ(object("KeyJumpPad").getComponentInChildren<eng::Label>()->text, "RB");

    // A new run (a new engine starts from the default buttons) reads the saved button, as
    // the game does at start-up.
    ride();
    if (IsSkipped()) return;
    KeyBindings::load();
    const Player& bike = *GamePlay::player;
    press(SDL_CONTROLLER_BUTTON_A);
    frames(10);
    EXPECT_LT(bike.transform().position().y, 0.01f) << "south no longer jumps";
    hold(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    frames(15);
    hold(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    EXPECT_GT(bike.transform().position().y, 1) << "the right shoulder jumps";
}

}  // namespace
}  // namespace tr::window_test
#endif
