// The way out of a race played again: the player's own Escape, the pad's east button or a
// press on the Back button leave it; a key still held from before, or a press elsewhere, do not.
#include "race/replay_playback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../case_names.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"

namespace tr {
namespace {

// The Back button's rectangle on a 1280 by 720 screen: 200 by 100 pixels from (100, 500).
constexpr eng::Vec2 BACK_MIDDLE{200, 550};
// Outside the button on both axes: 640 is past its right edge at 300, and 360 falls short of 500,
// where its vertical span begins.
constexpr eng::Vec2 ELSEWHERE{640, 360};

struct LeaveCase {
    const char* name;
    // Both frames arrive in their default state, so a case sets just the inputs it needs; whatever
    // it leaves out of before counts as not pressed then.
    std::function<void(eng::InputState& before, eng::InputState& now)> devices;
    bool leaves;
};
std::string caseName(const LeaveCase& c) {
    return c.name;
}
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveReplay : public ::testing::TestWithParam<LeaveCase> {
  protected:
    LeaveReplay() {
        eng::GameObject& layer = scenes::canvas("ReplayCanvas", 0);
        // The element is placed by its middle, so these numbers have to change together with
        // BACK_MIDDLE.
        back = &scenes::uiElement(layer, "ReplayBack", eng::Vec2(0), eng::Vec2(200, 550),
                                  eng::Vec2(200, 100));
    }
    // Declared ahead of back, so the engine exists before the constructor body builds the canvas
    // and outlives the reference to the button.
    eng::Engine engine;
    eng::Ref<eng::GameObject> back;
};

TEST_P(LeaveReplay, OnlyAFreshPressOfThePlayersOwnLeaves) {
    eng::InputState before, now;
    GetParam().devices(before, now);
    EXPECT_EQ(ReplayPlayback::leaveAsked(before, now, back), GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeaveReplay,
    ::testing::Values(
        LeaveCase{
            "EscapePressed",
            [](eng::InputState&, eng::InputState& now) { now.setKey(eng::Key::Escape, true); },
            true},
        LeaveCase{"EscapeHeldFromBefore",
                  [](eng::InputState& before, eng::InputState& now) {
                      // Down in both frames means held: the change from up to down is what counts
                      // as a press.
                      before.setKey(eng::Key::Escape, true);
                      now.setKey(eng::Key::Escape, true);
                  },
                  false},
        LeaveCase{"PadEastButtonPressed",
                  [](eng::InputState&, eng::InputState& now) { now.padCancel = true; }, true},
        LeaveCase{"ClickOnBack",
                  [](eng::InputState&, eng::InputState& now) {
                      now.pointerHeld = true;
                      now.mousePosition = BACK_MIDDLE;
                  },
                  true},
        LeaveCase{"QuickTapOnBack",
                  [](eng::InputState&, eng::InputState& now) {
                      // A tap has its own flag while pointerHeld stays false, so testing the held
                      // state alone would miss it.
                      now.pointerTapped = true;
                      now.mousePosition = BACK_MIDDLE;
                  },
                  true},
        LeaveCase{"PointerHeldOntoBack",
                  [](eng::InputState& before, eng::InputState& now) {
                      // The press began a frame earlier, so a pointer already down on reaching the
                      // button does not count.
                      before.pointerHeld = now.pointerHeld = true;
                      now.mousePosition = BACK_MIDDLE;
                  },
                  false},
        LeaveCase{"ClickElsewhere",
                  [](eng::InputState&, eng::InputState& now) {
                      now.pointerHeld = true;
                      now.mousePosition = ELSEWHERE;
                  },
                  false},
        LeaveCase{"TouchOnBack",
                  [](eng::InputState&, eng::InputState& now) {
                      // The position comes with the touch itself; the pointer flags and
                      // mousePosition keep their defaults.
                      now.touches.push_back({1, BACK_MIDDLE, eng::Vec2(0), eng::TouchPhase::Began});
                  },
                  true},
        LeaveCase{"NothingPressed", [](eng::InputState&, eng::InputState&) {}, false}),
    case_names::ByCaseName());

// Same input as ClickOnBack, so the inactive button alone turns the answer to false. TEST_F
// supplies no parameter, so GetParam must not be called here.
TEST_F(LeaveReplay, AHiddenBackButtonTakesNoPress) {
    back->setActive(false);
    eng::InputState before, now;
    now.pointerHeld = true;
    now.mousePosition = BACK_MIDDLE;
    EXPECT_FALSE(ReplayPlayback::leaveAsked(before, now, back));
}

}  // namespace
}  // namespace tr
