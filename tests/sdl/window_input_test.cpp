// A player's keys and mouse as the window receives them: SDL events through the real
// backend, its key table and its flip from the window's top-left pixels to the interface's
// bottom-left ones. And what the window itself says: focus lost pauses a race, closing it ends
// the run.
#ifdef THROTTLE_WINDOWED
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"
#include "window_fixture.h"

namespace tr::window_test {
namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

class WindowInput : public WindowRun {
  public:
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void key(SDL_Scancode code) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = code;
            e.key.keysym.sym = SDL_GetKeyFromScancode(code);
            push(e);
            frames(3);
        }
        frames(5);
    }
    // The left button goes down or up, or the pointer moves, over the middle of an element.
    void pointer(Uint32 type, const std::string& name) {
        const eng::Vec2 at = middleOf(name);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = HEIGHT - static_cast<int>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = HEIGHT - static_cast<int>(at.y);
        }
        push(e);
    }
    // A left click in the middle of an element, in the window's own pixels (from the top left).
    void click(const std::string& name) {
        const eng::Vec2 at = middleOf(name);
        const int x = static_cast<int>(at.x), y = HEIGHT - static_cast<int>(at.y);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        push(move);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            push(e);
            frames(2);
        }
        frames(5);
    }
};

struct InputCase {
    const char* name;
    const char* start;
    std::function<void(WindowInput&)> act;
    const char* expected;
    friend void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const InputCase& c) {
    return c.name;
}

class WindowMenuInput : public WindowInput, public ::testing::WithParamInterface<InputCase> {};

TEST_P(WindowMenuInput, ReachesTheScreenThePlayerChose) {
    const InputCase& c = GetParam();
    OPEN_WINDOW_OR_SKIP(WIDTH, HEIGHT);
    load(c.start);
    frames(10);
    c.act(*this);
    frames(10);
    EXPECT_EQ(scene(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMenuInput,
    ::testing::Values(InputCase{"AClickOnLapRace", "MainMenu",
                                [](WindowInput& w) { w.click("LapRace"); }, "LevelSelection"},
                      InputCase{"AClickOnHelp", "MainMenu", [](WindowInput& w) { w.click("Help"); },
                                "Help"},
                      InputCase{"AClickOnRecords", "MainMenu",
                                [](WindowInput& w) { w.click("Records"); }, "Records"},
                      InputCase{"DownThenReturn", "MainMenu",
                                [](WindowInput& w) {
                                    w.key(SDL_SCANCODE_DOWN);
                                    w.key(SDL_SCANCODE_RETURN);
                                },
                                "LevelSelection"},
                      InputCase{"EscapeLeavesHelp", "Help",
                                [](WindowInput& w) { w.key(SDL_SCANCODE_ESCAPE); }, "MainMenu"}),
    case_names::ByCaseName());

TEST_F(WindowInput, TheRaceStopsWhenTheWindowLosesFocus) {
    OPEN_WINDOW_OR_SKIP(WIDTH, HEIGHT);
    load("GamePlay");
    for (int i = 0; i < 600 && GamePlay::agent->raceStatus != RaceStatus::Running; ++i) frames(1);
    ASSERT_EQ(GamePlay::agent->raceStatus, RaceStatus::Running);
    ASSERT_EQ(GamePlay::agent->isPaused, 0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    frames(5);
    EXPECT_EQ(GamePlay::agent->isPaused, 1);
    EXPECT_TRUE(object("PauseScreen").activeInHierarchy());
}

// A player with only a mouse holds the pedal and slides onto an arrow to take a bend: the bike
// steers and rides on at full throttle until the button is let go.
TEST_F(WindowInput, OneMouseButtonRidesAndSteersBySlidingFromThePedalOntoAnArrow) {
    OPEN_WINDOW_OR_SKIP(WIDTH, HEIGHT);
    load("GamePlay");
    frames(5);
    pointer(SDL_MOUSEMOTION, "Throttle");
    pointer(SDL_MOUSEBUTTONDOWN, "Throttle");
    for (int i = 0; i < 600 && GamePlay::agent->raceStatus != RaceStatus::Running; ++i) frames(1);
    ASSERT_EQ(GamePlay::agent->raceStatus, RaceStatus::Running);
    frames(60);
    const Player& bike = *GamePlay::player;
    const float speed = bike.speed.z;
    const float x = bike.transform().position().x;
    ASSERT_GT(speed, 0) << "the pedal rides";
    pointer(SDL_MOUSEMOTION, "SteerRight");
    frames(40);
    EXPECT_GT(bike.transform().position().x, x + 1) << "the arrow steers";
    EXPECT_GE(bike.speed.z, speed) << "the throttle stays on";
    pointer(SDL_MOUSEBUTTONUP, "SteerRight");
    frames(2);
    EXPECT_EQ(GamePlay::agent->inputVertical, 0) << "letting go lets go of the throttle";
}

TEST_F(WindowInput, ClosingTheWindowEndsTheRun) {
    OPEN_WINDOW_OR_SKIP(WIDTH, HEIGHT);
    load("MainMenu");
    frames(3);
    EXPECT_FALSE(engine->backend().quitRequested());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    frames(1);
    EXPECT_TRUE(engine->backend().quitRequested());
}

}  // namespace
}  // namespace tr::window_test
#endif
