// Input as the game reads it, driven by input scripts.
#include "platform/input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "../case_names.h"
#include "../support/unreadable_files.h"
#include "platform/engine.h"

namespace {

// Runs an engine on a script given as text. Tests read the result through the static eng::Input
// functions after stepping, and the first step plays the script's frame 1.
struct ScriptedRun {
    eng::Engine engine;
    std::shared_ptr<eng::InputScript> script = std::make_shared<eng::InputScript>();
    explicit ScriptedRun(const std::string& text) {
        std::string error;
        // A parse failure marks the test failed but does not stop it, so the later checks may fail
        // as well.
        EXPECT_TRUE(script->parse(text, error)) << error;
        engine.setInputScript(script);
    }
};

TEST(InputScriptTest, BadLinesAreRejectedWithTheirLineNumber) {
    // Each pair is a script and a fragment of the error it must cause. The first has a good line
    // ahead of the bad one, so the number must be that of the failing line.
    const std::pair<const char*, const char*> cases[] = {
        {"10 press Up\nten press Up", "line 2"}, {"0 press Up", "line 1"},
        {"5 hover", "unknown command"},          {"5 press Shift", "unknown key"},
        {"5 tilt 1 2", "takes 3 numbers"},       {"5 pointer down 10", "takes X Y"},
        {"5 touch begin 1 2", "wrong numbers"},  {"5 axis Horizontal x", "not a number"},
    };
    for (const auto& [text, want] : cases) {
        eng::InputScript s;
        std::string error;
        EXPECT_FALSE(s.parse(text, error)) << text;
        EXPECT_NE(error.find(want), std::string::npos) << text << " -> " << error;
    }
    eng::InputScript ok;
    std::string error;
    // Comment lines, blank lines and a comment after a command are all accepted.
    EXPECT_TRUE(ok.parse("# comment only\n\n3 press Space # jump\n", error)) << error;
}

// One rejected script line, with want holding the fragment of the error message that gives the
// reason.
struct BadLine {
    const char* name;
    const char* line;
    const char* want;
};

std::string caseName(const BadLine& c) {
    return c.name;
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// Without it, failures would show the raw bytes of the struct.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << caseName(c);
}

class RejectedScriptLine : public ::testing::TestWithParam<BadLine> {};

// Every number is finite and in range before it reaches the game; the error names the line.
TEST_P(RejectedScriptLine, IsAnErrorWithItsLineNumberAndReason) {
    eng::InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(std::string("1 press Up\n") + GetParam().line + "\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().want), std::string::npos) << error;
    EXPECT_TRUE(s.empty()) << "nothing of a rejected script is kept";
}

// NaN needs cases of its own because every ordered comparison with it is false, so a check like x
// < -1 || x > 1 lets it through. 2147483648 is one past the largest 32-bit int, and 1e400 is past
// the largest double.
INSTANTIATE_TEST_SUITE_P(
    Lines, RejectedScriptLine,
    ::testing::Values(
        BadLine{"AxisNan", "5 axis Horizontal nan", "'nan' is not a finite number"},
        BadLine{"AxisInfinity", "5 axis Vertical -inf", "'-inf' is not a finite number"},
        BadLine{"AxisBeyondOne", "5 axis Horizontal 1.5", "outside -1 … 1"},
        BadLine{"AxisUnknownName", "5 axis Sideways 0.5", "unknown axis 'Sideways'"},
        BadLine{"NumberBeyondDouble", "5 axis Horizontal 1e400", "not a finite number"},
        BadLine{"TiltNan", "5 tilt 0 nan 0", "'nan' is not a finite number"},
        BadLine{"TiltBeyondRange", "5 tilt 1e30 0 -1", "outside ±8 g"},
        BadLine{"TouchIdNan", "5 touch begin nan 1 2", "'nan' is not a finite number"},
        BadLine{"TouchIdBeyondInt", "5 touch begin 2147483648 1 2", "touch id must be"},
        BadLine{"TouchIdFraction", "5 touch end 1.5", "touch id must be"},
        BadLine{"TouchIdNegative", "5 touch move -1 1 2", "touch id must be"},
        BadLine{"TouchPositionInfinity", "5 touch begin 1 inf 2", "not a finite number"},
        BadLine{"TouchPositionBeyondRange", "5 touch begin 1 1e9 2", "touch position"},
        BadLine{"TouchUnknownPhase", "5 touch lift 1", "unknown touch phase 'lift'"},
        BadLine{"PointerNan", "5 pointer down nan 3", "not a finite number"},
        BadLine{"PointerBeyondRange", "5 pointer move 3 -1e7", "pointer position"},
        BadLine{"PointerUnknownAction", "5 pointer click 3 3", "unknown pointer action 'click'"},
        BadLine{"ScreenBeyondInt", "5 screen 3000000000 720", "screen size must be"},
        BadLine{"ScreenZero", "5 screen 0 720", "screen size must be"},
        BadLine{"ScreenFraction", "5 screen 800.5 600", "screen size must be"},
        BadLine{"ScreenInfinity", "5 screen inf 600", "not a finite number"},
        BadLine{"MobileNan", "5 mobile nan", "not a finite number"},
        BadLine{"MobileTwo", "5 mobile 2", "'mobile' takes 0 or 1"},
        BadLine{"FocusHalf", "5 focus 0.5", "'focus' takes 0 or 1"},
        BadLine{"TiltSensorTwo", "5 tiltsensor 2", "'tiltsensor' takes 0 or 1"}),
    case_names::ByCaseName());

TEST(InputScriptTest, NumbersAtTheirLimitsAreTaken) {
    eng::InputScript s;
    std::string error;
    EXPECT_TRUE(
        s.parse("1 axis Horizontal -1\n1 axis Vertical 1\n1 tilt -8 8 0\n1 screen 16384 1\n"
                "1 touch begin 65535 -100000 100000\n1 touch end 0\n1 mobile 0\n1 focus 1\n",
                error))
        << error;
}

// A script file that would block, never end or fill memory is refused before it is read.
class RefusedScriptFile : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedScriptFile, IsNamedWithWhatIsWrong) {
    const test_support::TempDir dir("input_script_test");
    // The helper gets the size limit along with valid script text, so a refusal comes from the
    // kind of file and not from a bad line.
    const auto file = test_support::makeUnreadableFile(GetParam(), dir.path(), "1 press Up\n",
                                                       eng::InputScript::MAX_SCRIPT_BYTES);
    eng::InputScript s;
    std::string error;
    EXPECT_FALSE(s.load(file.path, error));
    EXPECT_NE(error.find(file.path), std::string::npos) << error;
    EXPECT_NE(error.find(file.why), std::string::npos) << error;
}

// GoogleTest allows only letters, digits and underscores in a parameter name, so each kind is
// turned into an identifier.
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedScriptFile,
                         ::testing::ValuesIn(test_support::UNREADABLE_KINDS),
                         [](const auto& info) { return case_names::identifier(info.param); });

// The axis climbs by 3 a second, which is 3/60 = 0.05 a frame, and so reaches 1 after 20 frames
// and is held there. On frame 31 Up is released and Left pressed, and both axes start to move
// without jumping to their ends.
TEST(InputTest, KeyboardAxisRampsUpAndBackAndKeysHoldUntilReleased) {
    ScriptedRun run("1 press Up\n31 release Up\n31 press Left\n");
    run.engine.step();
    EXPECT_NEAR(eng::Input::getAxis("Vertical"), 3.0f / 60, 1e-5);
    run.engine.runFrames(29);  // half a second held: the axis is at 1
    EXPECT_FLOAT_EQ(eng::Input::getAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(eng::Input::getAxisRaw("Vertical"), 1);
    run.engine.step();
    EXPECT_LT(eng::Input::getAxis("Vertical"), 1);
    EXPECT_LT(eng::Input::getAxis("Horizontal"), 0);
    // Sixty more frames are enough for the released axis to settle at exactly 0 and the held one
    // at -1.
    run.engine.runFrames(60);
    EXPECT_FLOAT_EQ(eng::Input::getAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(eng::Input::getAxis("Horizontal"), -1);
}

TEST(InputTest, ButtonsReportDownAndUpOnlyOnTheirFrame) {
    // The lines are not in frame order, so this also relies on the script placing commands by
    // frame number. Space stays held on frame 3, which must not count as another press.
    ScriptedRun run("2 press Space\n4 release Space\n2 pointer down 100 50\n3 pointer up\n");
    std::vector<int> jumpDown, fireDown, fireUp;
    for (int f = 1; f <= 5; ++f) {
        run.engine.step();
        if (eng::Input::getButtonDown("Jump")) jumpDown.push_back(f);
        if (eng::Input::getButtonDown("Fire1")) fireDown.push_back(f);
        if (eng::Input::getButtonUp("Fire1")) fireUp.push_back(f);
    }
    EXPECT_EQ(jumpDown, std::vector<int>{2});
    EXPECT_EQ(fireDown, std::vector<int>{2});
    EXPECT_EQ(fireUp, std::vector<int>{3});
    // The pointer up line names no position, so the last one stays.
    EXPECT_EQ(eng::Input::mousePosition(), eng::Vec2(100, 50));
}

TEST(InputTest, TouchesCarryTheirPhasesAndTiltAndScreenComeThrough) {
    // Nothing is said about the touch on frame 3, which makes it Stationary, and on frame 5 it is
    // gone after ending on frame 4. Tilt, screen and mobile are set once on frame 1 and still hold
    // after the last step.
    ScriptedRun run(
        "1 touch begin 7 10 20\n2 touch move 7 15 20\n4 touch end 7\n1 tilt 0.3 0 -1\n1 screen 800 "
        "480\n1 mobile 1\n");
    std::vector<eng::TouchPhase> phases;
    for (int f = 1; f <= 5; ++f) {
        run.engine.step();
        for (const auto& t : eng::Input::touches()) phases.push_back(t.phase);
    }
    using P = eng::TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Stationary, P::Ended}));
    EXPECT_FLOAT_EQ(eng::Input::acceleration().x, 0.3f);
    EXPECT_EQ(eng::Input::screenWidth(), 800);
    EXPECT_TRUE(eng::Input::isMobilePlatform());
}

TEST(InputTest, LosingFocusReleasesEverythingHeld) {
    ScriptedRun run("1 press Right\n1 pointer down 5 5\n20 focus 0\n");
    // Stops one frame short of the focus loss, to show that the key was really held until then.
    run.engine.runFrames(19);
    EXPECT_GT(eng::Input::getAxis("Horizontal"), 0);
    EXPECT_TRUE(eng::Input::hasFocus());
    // The script has no release lines, so only the focus loss can have let go of the key and
    // pointer. The 30 frames give the axis time to run back to 0.
    run.engine.runFrames(30);
    EXPECT_FLOAT_EQ(eng::Input::getAxis("Horizontal"), 0);
    EXPECT_FALSE(eng::Input::getButton("Fire1"));
    EXPECT_FALSE(eng::Input::hasFocus());
}

// Escape (a phone's back button arrives as Escape) and the pad's start button both press
// "Pause"; the script's `pause` taps the start button for one frame.
TEST(InputTest, EscapeAndThePadStartButtonPressPause) {
    ScriptedRun run("2 press Escape\n3 release Escape\n5 pause\n");
    std::vector<int> down, held;
    for (int f = 1; f <= 7; ++f) {
        run.engine.step();
        if (eng::Input::getButtonDown("Pause")) down.push_back(f);
        if (eng::Input::getButton("Pause")) held.push_back(f);
    }
    EXPECT_EQ(down, (std::vector<int>{2, 5}));
    // Held matches down because each press lasts a single frame: Escape is released on frame 3,
    // and the script's pause needs no release line.
    EXPECT_EQ(held, (std::vector<int>{2, 5}));
}

// An injected tap presses the pointer for one frame where it was asked and lets go on the
// next; two taps asked at once come one after the other. On a phone the press is a touch.
TEST(InputTest, AnInjectedTapPressesThenReleasesAtItsPoint) {
    // The empty script leaves the taps as the only input. Each takes two frames, so the first is
    // down on 1 and up on 2, and the second waits until 3 and 4.
    ScriptedRun run("");
    run.engine.injectTap(eng::Vec2(100, 50));
    run.engine.injectTap(eng::Vec2(300, 60));
    std::vector<int> downs, ups;
    std::vector<float> xs;
    for (int f = 1; f <= 5; ++f) {
        run.engine.step();
        if (eng::Input::getMouseButtonDown(0)) {
            downs.push_back(f);
            // The position is read on the frame of the press, which must already carry the tap's
            // own point.
            xs.push_back(eng::Input::mousePosition().x);
        }
        if (eng::Input::getMouseButtonUp(0)) ups.push_back(f);
    }
    EXPECT_EQ(downs, (std::vector<int>{1, 3}));
    EXPECT_EQ(ups, (std::vector<int>{2, 4}));
    EXPECT_EQ(xs, (std::vector<float>{100, 300}));
}

TEST(InputTest, AnInjectedTapOnAPhoneIsATouchThatBeginsAndEnds) {
    // The mobile line takes effect on frame 1, the same frame the tap is played, and already turns
    // it into a touch.
    ScriptedRun run("1 mobile 1\n");
    run.engine.injectTap(eng::Vec2(40, 30));
    std::vector<eng::TouchPhase> phases;
    for (int f = 1; f <= 3; ++f) {
        run.engine.step();
        for (const auto& t : eng::Input::touches()) {
            phases.push_back(t.phase);
            // Holds for the Ended frame too, so code that acts on release still finds the point of
            // the tap.
            EXPECT_EQ(t.position, eng::Vec2(40, 30));
        }
    }
    EXPECT_EQ(phases,
              (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Ended}));
    EXPECT_FALSE(eng::Input::getButton("Fire1"));
}

}  // namespace

namespace {

constexpr float FRAME = 1.0f / 60;

// Changes key and pointer together but keeps the position fixed, so a position check does not
// depend on what is held.
eng::InputState holding(bool held) {
    eng::InputState s;
    s.setKey(eng::Key::Escape, held);
    s.pointerHeld = held;
    s.mousePosition = eng::Vec2(10, 20);
    return s;
}

// An overlay takes a frame's input: readers after it see nothing pressed, held or released,
// and a key held through it is no fresh press once the overlay has gone.
TEST(InputWithheldTest, ReadersAfterAWithholdSeeNothingAndAHeldKeyIsNoFreshPressAfter) {
    // Input keeps its state in statics shared by the tests of a process, so it is reset both
    // before and after. Frames are fed by hand here, without an engine.
    eng::Input::reset();
    eng::Input::beginFrame(holding(true), FRAME);
    // Proves that the press was there before withhold hid it, otherwise the checks after it could
    // pass for no reason.
    ASSERT_TRUE(eng::Input::getButtonDown("Pause"));
    eng::Input::withhold();
    EXPECT_TRUE(eng::Input::withheld());
    EXPECT_FALSE(eng::Input::getButtonDown("Pause"));
    EXPECT_FALSE(eng::Input::getKey(eng::Key::Escape));
    EXPECT_FALSE(eng::Input::getButton("Fire1"));
    EXPECT_EQ(eng::Input::mousePosition(), eng::Vec2(10, 20)) << "positions stay";

    // The previous frame was held and this one is not, which would normally read as a release.
    eng::Input::beginFrame(holding(false), FRAME);
    eng::Input::withhold();
    EXPECT_FALSE(eng::Input::getButtonUp("Fire1")) << "a release read under the overlay";
    EXPECT_FALSE(eng::Input::getButtonUp("Pause"));

    // The key goes down while withheld and is still down on the next frame. No withhold follows
    // the second beginFrame, so input is readable again, but the hidden press must count as the
    // previous state or getButtonDown would fire late.
    eng::Input::beginFrame(holding(true), FRAME);
    eng::Input::withhold();
    eng::Input::beginFrame(holding(true), FRAME);
    EXPECT_FALSE(eng::Input::withheld());
    EXPECT_TRUE(eng::Input::getKey(eng::Key::Escape));
    EXPECT_FALSE(eng::Input::getButtonDown("Pause")) << "held through the overlay";
    EXPECT_FALSE(eng::Input::getButtonDown("Fire1"));
    eng::Input::reset();
}

// Every key a keyboard can send has one name that reads back as that key, so any key can be
// saved, scripted and recorded.
TEST(KeyNames, EveryKeyCodeReadsBackFromItsName) {
    for (int code = 1; code < static_cast<int>(eng::Key::Count); ++code) {
        const auto key = static_cast<eng::Key>(code);
        const std::string name = eng::keyName(key);
        // Count lies outside the loop's range, so a look-up that succeeds without setting the key
        // is caught.
        eng::Key back = eng::Key::Count;
        ASSERT_TRUE(eng::keyFromName(name, back)) << code << " " << name;
        EXPECT_EQ(back, key) << name;
    }
}

TEST(KeyNames, AScriptPressesAKeyByItsCode) {
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("1 press Key135\n2 press Apostrophe\n", error)) << error;
    eng::InputState state;
    script.apply(1, state);
    // Both frames go onto one state, and with no release line key 135 is still held after frame 2.
    // The name Apostrophe stands for code 52.
    script.apply(2, state);
    EXPECT_TRUE(state.key(static_cast<eng::Key>(135)));
    EXPECT_TRUE(state.key(static_cast<eng::Key>(52)));
    EXPECT_FALSE(script.parse("1 press Key512\n", error));
}

}  // namespace
