// The race's on-screen controls: what each button writes into the race or asks of the bike on
// press, hold, click and exit, the nitro charges per game type, the tilt layout, and the
// desktop keys and pad buttons for nitro and livery.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../vehicles/race_fixture.h"
#include "hud/button_responder_controls.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace tr::testing {
namespace {

using Controls = ButtonResponder_Controls;

// Test names end in the case's name.
const auto byName = [](const auto& info) { return std::string(info.param.name); };

// Every button shares this centre height. With a size of 120 a button spans y 240 to 360, which is
// why the slide-off point at y 650 in gestureScript lies clear of them all.
constexpr float BUTTON_Y = 300;
constexpr float BUTTON_SIZE = 120;
// Maps a role number, counted from 1, to a centre x: role 1 sits at 100, role 2 at 300. A pitch of
// 200 against a width of 120 leaves 80 pixels between neighbours, so a touch at one centre can't
// land on another button.
float buttonX(int role) {
    return 100.0f + 200.0f * static_cast<float>(role - 1);
}
// "X Y" of a button's centre, for input scripts.
std::string at(int role) {
    // Casting to int loses nothing here, because buttonX yields whole numbers for whole roles;
    // role 2 gives "300 300".
    return std::to_string(static_cast<int>(buttonX(role))) + " " +
           std::to_string(static_cast<int>(BUTTON_Y));
}

// A waiting race with a liveried bike (built in frame 1) and the six control buttons on a
// 1280 × 720 canvas, 200 pixels apart; the buttons start in frame 2, where scripts begin.
class ControlsFixture : public RaceFixture {
  protected:
    // Static, so the capture-free lambda in SetUp can read it. Several textures are needed for a
    // livery change to have somewhere to go.
    static constexpr int LIVERIES = 5;

    // The order matters: the base fixture must have made the race before its control type is set.
    // Touch is the default for these tests, and TiltLayout overwrites it before it makes its
    // buttons.
    void SetUp() override {
        RaceFixture::SetUp();
        race->control_type = GamePlay::Touch;
        createSoundBase();
        bike = &spawnBike([](Player& b, eng::GameObject&) {
            for (int i = 0; i < LIVERIES; ++i)
                b.textures.push_back(
                    eng::Texture::solid("livery" + std::to_string(i), eng::Color::red()));
        });
        canvas = &eng::createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
    }

    // Creates the buttons in the given order, which is also their update order.
    void makeControls(const std::vector<int>& roles = {Controls::THROTTLE, Controls::STEER_RIGHT,
                                                       Controls::STEER_LEFT, Controls::NITRO,
                                                       Controls::LIVERY, Controls::JUMP}) {
        // Anchoring to the canvas corner makes anchoredPosition the same numbers that at() writes
        // into scripts, so a scripted touch at at(role) falls on the middle of that button.
        // Changing the anchor or the position here means changing at() too.
        for (int role : roles) {
            auto& obj = eng::createObject("Control" + std::to_string(role), canvas);
            auto& rect = eng::rectOf(obj);
            rect.setAnchor({0, 0});
            rect.anchoredPosition = {buttonX(role), BUTTON_Y};
            rect.sizeDelta = {BUTTON_SIZE, BUTTON_SIZE};
            obj.addComponent<Controls>().buttonNumber = role;
            buttons[role] = &obj;
        }
    }

    // Parses a script and hands it to the engine, replacing the one before. It returns void
    // because ASSERT_TRUE needs that; a script that doesn't parse fails the test with the parser's
    // message and is never installed.
    void play(const std::string& script) {
        std::string error;
        auto s = std::make_shared<eng::InputScript>();
        ASSERT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
    }

    // The livery is read from the saved store rather than from the bike, so the tests check the
    // choice that was stored. The tables expect 1 where nothing has changed it and 2 after one
    // change.
    int livery() const { return eng::SavedStore::getInt(keys::PLAYER_TEXTURE); }
    // A running serial of one-shot sounds, so it means something only as a difference between two
    // readings, as NitroTaps takes it.
    int soundsPlayed() const { return SoundBase::Instance->source->oneShotSerial(); }

    Player* bike = nullptr;
    eng::GameObject* canvas = nullptr;
    // Filled by makeControls with the roles it was given and no others. Looking up a role that
    // wasn't created would insert a null pointer, so a test must make a button before using it
    // here.
    std::map<int, eng::GameObject*> buttons;
};

// ---- what a gesture on one button does ----

enum class Gesture { Down, Held, Click, SlidOff, SlidOffAndLifted };

// A finger lands on the button in frame 2; the gesture's last frame is frame 4 (2 for Down,
// 5 for a slide off and a lift).
std::string gestureScript(int role, Gesture g) {
    // The script switches to mobile in frame 1, ahead of the touch in frame 2. All the later steps
    // refer to the same finger, 1; a different number would be a second touch and leave the first
    // one down.
    std::string s = "1 mobile 1\n2 touch begin 1 " + at(role) + "\n";
    if (g == Gesture::Click) s += "4 touch end 1\n";
    // The finger stays down off the button, then (for the second) lifts.
    if (g == Gesture::SlidOff || g == Gesture::SlidOffAndLifted) s += "4 touch move 1 640 650\n";
    if (g == Gesture::SlidOffAndLifted) s += "5 touch end 1\n";
    return s;
}
// Must agree with the frame numbers in gestureScript, since the tests work out from it how many
// frames to run. A new gesture needs an entry in both.
int lastFrame(Gesture g) {
    if (g == Gesture::Down) return 2;
    return g == Gesture::SlidOffAndLifted ? 5 : 4;
}

// The race fields a control may write, in the order the test checks them. Steering is -1 for left,
// 1 for right and 0 for straight. The flag stays 1 after the throttle is let go, so it tells a
// throttle that was used from one never touched.
struct Inputs {
    float vertical;
    int flag;
    bool accelerate;
    float steering;
    bool remote;
};

struct ControlCase {
    const char* name;
    int role;
    Gesture gesture;
    Inputs expect;
};

class ControlWrites : public ControlsFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlWrites, AGestureLeavesTheRaceInputsOfItsRole) {
    const ControlCase& c = GetParam();
    makeControls();
    play(gestureScript(c.role, c.gesture));
    // Stops one frame short of the gesture's end, counting from frame 2: Down runs nothing here,
    // Held runs frames 2 and 3. The run(1) below then plays the last frame alone, which lets the
    // Held case wipe the inputs in between.
    run(lastFrame(c.gesture) - 2);
    if (c.gesture == Gesture::Held) {
        // Cleared before the last held frame, so only that frame's writes show.
        race->releaseControls();
    }
    run(1);
    // Exact comparison of floats is fine here, as the expected inputs are the whole numbers -1, 0
    // and 1.
    EXPECT_EQ(race->inputVertical, c.expect.vertical);
    EXPECT_EQ(race->inputFlag, c.expect.flag);
    EXPECT_EQ(race->isAccelerate, c.expect.accelerate);
    EXPECT_EQ(race->inputRLButtons, c.expect.steering);
    EXPECT_EQ(race->isRemote, c.expect.remote);
}

// Two patterns to keep when adding rows. The Held rows expect no remote mark, because the press
// sets it and holding doesn't set it again after the wipe. Sliding off ends steering at once, but
// the throttle lasts until the finger lifts, so it has an extra SlidOffAndLifted row.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlWrites,
    ::testing::Values(
        ControlCase{
            "ThrottleDownAccelerates", Controls::THROTTLE, Gesture::Down, {1, 1, true, 0, true}},
        ControlCase{"ThrottleHeldKeepsAccelerating",
                    Controls::THROTTLE,
                    Gesture::Held,
                    {1, 1, true, 0, false}},
        ControlCase{"ThrottleClickStopsButKeepsTheUsedFlag",
                    Controls::THROTTLE,
                    Gesture::Click,
                    {0, 1, false, 0, true}},
        ControlCase{"ThrottleSlidOffKeepsAcceleratingWhileTheFingerStaysDown",
                    Controls::THROTTLE,
                    Gesture::SlidOff,
                    {1, 1, true, 0, true}},
        ControlCase{"ThrottleSlidOffStopsWhenTheFingerLifts",
                    Controls::THROTTLE,
                    Gesture::SlidOffAndLifted,
                    {0, 1, false, 0, true}},
        ControlCase{"SteerRightDownSteersRight",
                    Controls::STEER_RIGHT,
                    Gesture::Down,
                    {0, 0, false, 1, true}},
        ControlCase{"SteerRightHeldKeepsSteering",
                    Controls::STEER_RIGHT,
                    Gesture::Held,
                    {0, 0, false, 1, false}},
        ControlCase{"SteerRightClickStraightens",
                    Controls::STEER_RIGHT,
                    Gesture::Click,
                    {0, 0, false, 0, true}},
        ControlCase{"SteerRightSlidOffStraightens",
                    Controls::STEER_RIGHT,
                    Gesture::SlidOff,
                    {0, 0, false, 0, true}},
        ControlCase{"SteerLeftDownSteersLeft",
                    Controls::STEER_LEFT,
                    Gesture::Down,
                    {0, 0, false, -1, true}},
        ControlCase{"SteerLeftHeldKeepsSteering",
                    Controls::STEER_LEFT,
                    Gesture::Held,
                    {0, 0, false, -1, false}},
        ControlCase{"SteerLeftClickStraightens",
                    Controls::STEER_LEFT,
                    Gesture::Click,
                    {0, 0, false, 0, true}},
        ControlCase{"SteerLeftSlidOffStraightens",
                    Controls::STEER_LEFT,
                    Gesture::SlidOff,
                    {0, 0, false, 0, true}},
        ControlCase{
            "NitroDownOnlyMarksTheRemote", Controls::NITRO, Gesture::Down, {0, 0, false, 0, true}},
        ControlCase{"LiveryDownOnlyMarksTheRemote",
                    Controls::LIVERY,
                    Gesture::Down,
                    {0, 0, false, 0, true}},
        ControlCase{
            "JumpDownOnlyMarksTheRemote", Controls::JUMP, Gesture::Down, {0, 0, false, 0, true}}),
    byName);

// With a mouse alone: the pointer goes down on the pedal and slides onto an arrow, so the bike
// steers and keeps its throttle (the pedal lit, as held) until the pointer lets go.
TEST_F(ControlsFixture, APointerSlidFromThePedalOntoAnArrowSteersWithoutLettingGo) {
    makeControls();
    // makeControls gives the buttons no image, so the test adds one to the pedal, and its colour
    // then shows whether the pedal counts as held.
    eng::Image& plate = buttons[Controls::THROTTLE]->addComponent<eng::Image>();
    const eng::Color held = buttons[Controls::THROTTLE]->getComponent<Controls>()->heldColor;
    const std::string pedal = at(Controls::THROTTLE), left = at(Controls::STEER_LEFT);
    play("2 pointer down " + pedal + "\n4 pointer move " + left + "\n8 pointer up\n");
    // Plays frames 2 to 7: the pointer has been on the arrow since frame 4 and is still down, so
    // both the throttle and the steering should be active.
    run(6);
    EXPECT_EQ(race->inputVertical, 1);
    EXPECT_TRUE(race->isAccelerate);
    EXPECT_EQ(race->inputRLButtons, -1);
    EXPECT_EQ(plate.color, held) << "the kept throttle shows on the pedal";
    // Plays frame 8, where the pointer lifts, and one more, after which both inputs and the
    // pedal's colour must be back at rest.
    run(2);
    EXPECT_EQ(race->inputVertical, 0);
    EXPECT_FALSE(race->isAccelerate);
    EXPECT_EQ(race->inputRLButtons, 0);
    EXPECT_EQ(plate.color, eng::Color::white());
}

// Expected effect on the bike itself, as opposed to the race inputs: whether it took off, and
// which livery number is saved at the end.
struct BikeCase {
    const char* name;
    int role;
    Gesture gesture;
    bool jumped;
    int livery;
};

class BikeCalls : public ControlsFixture, public ::testing::WithParamInterface<BikeCase> {};

TEST_P(BikeCalls, JumpActsOnTheTouchAndTheLiveryOnTheClick) {
    const BikeCase& c = GetParam();
    makeControls();
    play(gestureScript(c.role, c.gesture));
    // Runs from frame 2 through the gesture's last frame. For the jump that is the frame of the
    // touch itself, so the velocity is compared at its full starting value before a later frame
    // can alter it.
    run(lastFrame(c.gesture) - 1);
    EXPECT_EQ(bike->yVel, c.jumped ? Player::JUMP_VELOCITY : 0.0f);
    EXPECT_EQ(livery(), c.livery);
}

// Down and Click on the livery button form a pair: the first shows that the press alone leaves
// livery 1, the second that the release on the button moves it to 2. A finger that slides off must
// not count as a click.
INSTANTIATE_TEST_SUITE_P(
    Table, BikeCalls,
    ::testing::Values(
        BikeCase{"JumpActsOnTouchDown", Controls::JUMP, Gesture::Down, true, 1},
        BikeCase{"LiveryWaitsForTheRelease", Controls::LIVERY, Gesture::Down, false, 1},
        BikeCase{"LiveryClickChangesTheLivery", Controls::LIVERY, Gesture::Click, false, 2},
        BikeCase{"LiverySlidOffChangesNothing", Controls::LIVERY, Gesture::SlidOff, false, 1}),
    byName);

// ---- two steering buttons ----

struct SteerCase {
    const char* name;
    // Both are roles. The expected steering is the direction of the second, because that finger is
    // still down when the first one lifts.
    int first, second;  // pressed in this order; the first is lifted first
    float expect;
};

class SteeringOverlap : public ControlsFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringOverlap, LiftingTheFirstDirectionKeepsTheNewerOne) {
    const SteerCase& c = GetParam();
    // The lifted button updates last, so its release is what the frame ends with.
    makeControls({c.second, c.first});
    // The touches overlap in frames 3 and 4, under finger numbers 1 and 2 so that each can lift by
    // itself. The first lifts in frame 5, the second in frame 7.
    play("1 mobile 1\n2 touch begin 1 " + at(c.first) + "\n3 touch begin 2 " + at(c.second) +
         "\n5 touch end 1\n7 touch end 2\n");
    // Ends on frame 5, the very frame of the first lift, where a release that blindly zeroed the
    // steering would show. The next run checks frame 6, and the last one frame 7.
    run(4);
    EXPECT_EQ(race->inputRLButtons, c.expect) << "first lifted";
    run(1);
    EXPECT_EQ(race->inputRLButtons, c.expect) << "second still held";
    run(1);
    EXPECT_EQ(race->inputRLButtons, 0) << "both lifted";
}

// Both orders are tried, so that neither direction can pass merely because its button has a fixed
// advantage over the other.
INSTANTIATE_TEST_SUITE_P(
    Table, SteeringOverlap,
    ::testing::Values(SteerCase{"RightThenLeft", Controls::STEER_RIGHT, Controls::STEER_LEFT, -1},
                      SteerCase{"LeftThenRight", Controls::STEER_LEFT, Controls::STEER_RIGHT, 1}),
    byName);

// ---- nitro charges ----

struct NitroCase {
    const char* name;
    GameType gameType;
    int charges;
    // One entry per tap, so its length also sets how many taps the script makes. An entry of 7
    // means the tap left the burn as it was.
    std::vector<float> nitroAfterTap;  // the burn is 7 before every tap
    int soundsPlayed;
};

class NitroTaps : public ControlsFixture, public ::testing::WithParamInterface<NitroCase> {};

TEST_P(NitroTaps, EachTapSpendsAChargeAndFillsTheBurnForTheGameType) {
    // Differs from both boost amounts, 100 and 25, and from 0, so an untouched burn can't be
    // mistaken for a filled or an emptied one.
    constexpr float BEFORE = 7;
    const NitroCase& c = GetParam();
    setGameType(c.gameType);
    race->setUp({.nitroCount = c.charges});
    makeControls();
    // Tap k: down in frame 2 + 3k, up in frame 3 + 3k.
    std::string script = "1 mobile 1\n";
    // For two taps this writes down 2, up 3, down 5, up 6. The free frame after each lift keeps
    // one tap apart from the next.
    for (size_t k = 0; k < c.nitroAfterTap.size(); ++k)
        script += std::to_string(2 + 3 * k) + " touch begin 1 " + at(Controls::NITRO) + "\n" +
                  std::to_string(3 + 3 * k) + " touch end 1\n";
    play(script);
    const int soundsBefore = soundsPlayed();
    for (size_t k = 0; k < c.nitroAfterTap.size(); ++k) {
        // Puts the burn back to 7 before each tap, so a second boost is seen afresh instead of
        // hiding behind the first one's 100. Only nitro is named, as the charge count has to carry
        // over from tap to tap.
        race->setUp({.nitro = BEFORE});
        // Three frames match the spacing of the taps in the script: frames 2 to 4 hold the first
        // tap, 5 to 7 the second. Change one and the other must follow.
        run(3);
        EXPECT_EQ(race->nitro, c.nitroAfterTap[k]) << "tap " << k + 1;
    }
    // The count stops at zero: one charge and two taps give max(0, 1 - 2) = 0.
    EXPECT_EQ(race->nitroCount, std::max(0, c.charges - static_cast<int>(c.nitroAfterTap.size())));
    EXPECT_EQ(soundsPlayed() - soundsBefore, c.soundsPlayed);
}

// Each spent charge accounts for two sounds, so two charges give 4, and a tap without a charge
// adds none. In SmashAndCrash the charge and the sounds go as usual while the burn stays at 7.
INSTANTIATE_TEST_SUITE_P(
    Table, NitroTaps,
    ::testing::Values(
        NitroCase{"NoChargeChangesNothingAndIsSilent", GameType::Rally, 0, {7}, 0},
        NitroCase{"LapRaceTwoChargesGiveAHundredEach", GameType::Rally, 2, {100, 100}, 4},
        NitroCase{"ATapBeyondTheChargesDoesNothing", GameType::Rally, 1, {100, 7}, 2},
        NitroCase{"KnockOutGivesAHundred", GameType::KnockOut, 1, {100}, 2},
        NitroCase{"PoliceChaseGivesTwentyFive", GameType::HP, 1, {25}, 2},
        NitroCase{"SmashSpendsTheChargeWithoutABoost", GameType::SmashAndCrash, 1, {7}, 2}),
    byName);

// ---- layout under tilt steering ----

struct LayoutCase {
    const char* name;
    GamePlay::CONTROLS_TYPE controls;
    GameType gameType;
    int role;
    bool visible;
    // Expected height: BUTTON_Y for a button left in place, or LOW_Y for one moved to the low row.
    // LOW_Y is in screen pixels and is converted in the test.
    float y;
};

class TiltLayout : public ControlsFixture, public ::testing::WithParamInterface<LayoutCase> {};

// On a 540-pixel-high screen the low row sits -240 × 540 / 768 pixels from the middle.
constexpr float LOW_Y = -168.75f;

TEST_P(TiltLayout, ButtonsHideOrMoveForTheControlTypeAndGameType) {
    const LayoutCase& c = GetParam();
    // The control type and the game type are set before the buttons exist, so they are in place
    // when the buttons start in frame 2 and lay themselves out.
    race->control_type = c.controls;
    setGameType(c.gameType);
    makeControls();
    // Shrinks the screen in the same frame in which the buttons start, so the low row must come
    // from the 540-pixel height that LOW_Y assumes.
    play("2 screen 960 540\n");
    run(1);
    eng::GameObject& button = *buttons[c.role];
    EXPECT_EQ(button.activeSelf(), c.visible);
    // The canvas scales offsets with the screen, so the pixel drop is written in its units.
    const eng::Canvas* canvas = eng::rectOf(button).canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The exact comparison picks out rows that name LOW_Y itself, not heights that happen to be
    // near it. A scale factor of 0.75, for instance, would turn -168.75 pixels into -225 canvas
    // units. BUTTON_Y is already in canvas units and is left alone.
    const float expected = c.y == LOW_Y ? LOW_Y / scale : c.y;
    EXPECT_FLOAT_EQ(eng::rectOf(button).anchoredPosition.y, expected);
    // Lowering a button must not shift it sideways.
    EXPECT_FLOAT_EQ(eng::rectOf(button).anchoredPosition.x, buttonX(c.role));
}

// The Tilt rows for SmashAndCrash expect nitro and jump to be both hidden and lowered, so the move
// happens whatever the visibility. The Touch row with the same game type shows that the hiding
// depends on tilt as well.
INSTANTIATE_TEST_SUITE_P(
    Table, TiltLayout,
    ::testing::Values(LayoutCase{"TouchKeepsSteering", GamePlay::Touch, GameType::Rally,
                                 Controls::STEER_RIGHT, true, BUTTON_Y},
                      LayoutCase{"TouchKeepsNitroInPlace", GamePlay::Touch, GameType::SmashAndCrash,
                                 Controls::NITRO, true, BUTTON_Y},
                      LayoutCase{"TiltHidesSteerRight", GamePlay::Tilt, GameType::Rally,
                                 Controls::STEER_RIGHT, false, BUTTON_Y},
                      LayoutCase{"TiltHidesSteerLeft", GamePlay::Tilt, GameType::Rally,
                                 Controls::STEER_LEFT, false, BUTTON_Y},
                      LayoutCase{"TiltLowersNitro", GamePlay::Tilt, GameType::Rally,
                                 Controls::NITRO, true, LOW_Y},
                      LayoutCase{"TiltLowersJump", GamePlay::Tilt, GameType::HP, Controls::JUMP,
                                 true, LOW_Y},
                      LayoutCase{"TiltSmashHidesNitro", GamePlay::Tilt, GameType::SmashAndCrash,
                                 Controls::NITRO, false, LOW_Y},
                      LayoutCase{"TiltSmashHidesJump", GamePlay::Tilt, GameType::SmashAndCrash,
                                 Controls::JUMP, false, LOW_Y},
                      LayoutCase{"TiltSmashKeepsTheThrottle", GamePlay::Tilt,
                                 GameType::SmashAndCrash, Controls::THROTTLE, true, BUTTON_Y},
                      LayoutCase{"TiltKeepsTheLivery", GamePlay::Tilt, GameType::Rally,
                                 Controls::LIVERY, true, BUTTON_Y}),
    byName);

// ---- desktop keys and pad buttons ----

struct KeyCase {
    const char* name;
    std::string script;  // from frame 2
    bool paused;
    // Two charges are given so that a key which fired again while held would show as 0 instead of
    // 1.
    int chargesLeft;  // of 2
    int livery;
};

class DesktopKeys : public ControlsFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DesktopKeys, NitroAndLiveryAnswerTheirKeysAndPadButtonsOnce) {
    const KeyCase& c = GetParam();
    race->setUp({.nitroCount = 2});
    // Sets the state explicitly either way, so that the unpaused rows don't depend on how the
    // fixture leaves the race.
    c.paused ? race->pause() : race->resume();
    makeControls();
    play(c.script);
    // Plays frames 2 to 6. Most scripts never release their key, so it stays down for all five
    // frames and has to act just once.
    run(5);
    EXPECT_EQ(race->nitroCount, c.chargesLeft);
    EXPECT_EQ(livery(), c.livery);
}

// The double press needs the release in frame 3 to count as two. The last two rows press both
// keys, so one row covers nitro and livery together: 2 charges and livery 1 mean that neither
// answered.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopKeys,
    ::testing::Values(KeyCase{"HeldKeyNSpendsOneCharge", "2 press N\n", false, 1, 1},
                      KeyCase{"LeftShiftSpendsOneCharge", "2 press LeftShift\n", false, 1, 1},
                      KeyCase{"PadNitroButtonSpendsOneCharge", "2 nitro\n", false, 1, 1},
                      KeyCase{"KeyNPressedTwiceSpendsTwoCharges",
                              "2 press N\n3 release N\n4 press N\n", false, 0, 1},
                      KeyCase{"KeyCChangesTheLivery", "2 press C\n", false, 2, 2},
                      KeyCase{"PadLiveryButtonChangesTheLivery", "2 livery\n", false, 2, 2},
                      KeyCase{"APausedRaceIgnoresTheKeys", "2 press N\n2 press C\n", true, 2, 1},
                      KeyCase{"APhoneIgnoresTheKeys", "2 mobile 1\n2 press N\n2 press C\n", false,
                              2, 1}),
    byName);

}  // namespace
}  // namespace tr::testing
