// Taps shorter than a frame: device events turned into the input the game reads, frame by
// frame, so a key, a click or a finger pressed and released between two frames still counts.
// Built only with the windowed backend.
#ifdef THROTTLE_WINDOWED
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/sdl/input_devices.h"

namespace {

// Test names end in the case's name.
const auto byName = [](const auto& info) { return std::string(info.param.name); };

// The sizes go to handle twice, as both of its width and height pairs, so no scaling between the
// two pairs enters the expected positions.
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;
constexpr float FRAME_SECONDS = 1.0f / 60;

// Fills in the scancode, the physical key, and leaves the keycode unset, so these cases exercise
// lookup by scancode.
SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// SDL counts y downwards from the top of the window, so y 620 on a 720 high screen is 100 from the
// bottom.
SDL_Event mouse(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = 200;
    e.button.y = 620;
    return e;
}

// Down, motion and up share one finger id, so they count as a single finger. SDL gives touch
// positions as fractions of the window: 0.25 down from the top of 720 is 180, or 540 from the
// bottom.
SDL_Event finger(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    return e;
}

// What the game sees of a named button this frame.
std::function<std::string()> button(const char* name) {
    // Keeps only the pointer, so the name must outlive the probe; the string literals in the table
    // do. The state is read when the probe is called, not when it is made. The edges are asked for
    // before the held state, so a frame in which a button goes down reads "pressed" even if it
    // also counts as held.
    return [name] {
        if (eng::Input::getButtonDown(name)) return "pressed";
        if (eng::Input::getButtonUp(name)) return "released";
        return eng::Input::getButton(name) ? "held" : "-";
    };
}

// The phase of the first touch this frame.
std::string touchPhase() {
    // Looking at one touch is enough, as no case uses more than one finger.
    const auto& touches = eng::Input::touches();
    if (touches.empty()) return "-";
    switch (touches[0].phase) {
        case eng::TouchPhase::Began:
            return "Began";
        case eng::TouchPhase::Moved:
            return "Moved";
        case eng::TouchPhase::Stationary:
            return "Stationary";
        case eng::TouchPhase::Ended:
            return "Ended";
        case eng::TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a phase outside the five above; it then shows up in the compared string.
    return "?";
}

struct TapCase {
    const char* name;
    // One inner list per frame, and an empty one is a frame without events. The outer length
    // decides how many frames run.
    std::vector<std::vector<SDL_Event>> eventsBeforeFrame;  // three frames
    std::function<std::string()> probe;
    std::string expect;  // what the probe reads in each frame
};

class ShortTaps : public ::testing::TestWithParam<TapCase> {
  protected:
    // The input state is shared by the whole process, so it is cleared before and after each case;
    // otherwise a button left down by one could change the first frame of the next.
    void SetUp() override { eng::Input::reset(); }
    void TearDown() override { eng::Input::reset(); }
    eng::sdl::InputDevices devices;
};

TEST_P(ShortTaps, AreSeenForOneFrameAndReleasedTheNext) {
    const TapCase& c = GetParam();
    std::string seen;
    for (const auto& events : c.eventsBeforeFrame) {
        // The order matters: open the device frame, feed its events, copy the result into a state,
        // then hand that to the game's input. The probe comes last, as it reads what beginFrame
        // has just taken in.
        devices.beginFrame();
        for (const SDL_Event& e : events) devices.handle(e, SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H);
        eng::InputState state;
        devices.fill(state);
        eng::Input::beginFrame(state, FRAME_SECONDS);
        seen += (seen.empty() ? "" : " ") + c.probe();
    }
    EXPECT_EQ(seen, c.expect);
}

// A tap within one frame has its release put off to the next, hence "pressed released -". The held
// cases check the other side: a release that arrives in a later frame is seen in that very frame,
// with no extra delay.
INSTANTIATE_TEST_SUITE_P(
    Table, ShortTaps,
    ::testing::Values(
        TapCase{"KeyNTappedBetweenFrames",
                {{key(SDL_SCANCODE_N, true), key(SDL_SCANCODE_N, false)}, {}, {}},
                button("Nitro"),
                "pressed released -"},
        TapCase{"SpaceTappedBetweenFrames",
                {{key(SDL_SCANCODE_SPACE, true), key(SDL_SCANCODE_SPACE, false)}, {}, {}},
                button("Jump"),
                "pressed released -"},
        TapCase{"KeyHeldOverAFrameIsReleasedOnTime",
                {{key(SDL_SCANCODE_C, true)}, {}, {key(SDL_SCANCODE_C, false)}},
                button("Livery"),
                "pressed held released"},
        TapCase{"LeftMouseClickedBetweenFrames",
                {{mouse(SDL_BUTTON_LEFT, true), mouse(SDL_BUTTON_LEFT, false)}, {}, {}},
                button("Fire1"),
                "pressed released -"},
        TapCase{"LeftMouseHeldOverAFrameIsReleasedOnTime",
                {{mouse(SDL_BUTTON_LEFT, true)}, {mouse(SDL_BUTTON_LEFT, false)}, {}},
                button("Fire1"),
                "pressed released -"},
        TapCase{"RightMouseClickIsNotThePointer",
                {{mouse(SDL_BUTTON_RIGHT, true), mouse(SDL_BUTTON_RIGHT, false)}, {}, {}},
                button("Fire1"),
                "- - -"},
        TapCase{"FingerTappedBetweenFrames",
                {{finger(SDL_FINGERDOWN), finger(SDL_FINGERUP)}, {}, {}},
                touchPhase,
                "Began Ended -"},
        TapCase{"FingerMovedAndLiftedWithinAFrameStillBegins",
                {{finger(SDL_FINGERDOWN), finger(SDL_FINGERMOTION), finger(SDL_FINGERUP)}, {}, {}},
                touchPhase,
                "Began Ended -"},
        TapCase{"FingerHeldOverAFrameEndsOnTime",
                {{finger(SDL_FINGERDOWN)}, {}, {finger(SDL_FINGERUP)}},
                touchPhase,
                "Began Stationary Ended"}),
    byName);

TEST(ShortTapPosition, AClickAndAFingerTapLandWhereTheyWereMade) {
    eng::Input::reset();
    eng::sdl::InputDevices devices;
    devices.beginFrame();
    // Both pairs fall inside one frame, so the positions have to survive the releases that follow.
    for (const SDL_Event& e : {mouse(SDL_BUTTON_LEFT, true), mouse(SDL_BUTTON_LEFT, false),
                               finger(SDL_FINGERDOWN), finger(SDL_FINGERUP)})
        devices.handle(e, SCREEN_W, SCREEN_H, SCREEN_W, SCREEN_H);
    eng::InputState state;
    devices.fill(state);
    eng::Input::beginFrame(state, FRAME_SECONDS);
    // Screen pixels from the bottom-left corner.
    EXPECT_EQ(eng::Input::mousePosition(), eng::Vec2(200, 100));
    // Stops the test here if there is no touch, since the next line indexes the first one.
    ASSERT_EQ(eng::Input::touchCount(), 1);
    EXPECT_EQ(eng::Input::touches()[0].position, eng::Vec2(640, 540));
    eng::Input::reset();
}

}  // namespace
#endif
