// The touch-button base: the press / hold / enter / exit / click events of each gesture on
// the mouse and touch paths, the hit rectangle, and the press feedback.
#include "ui/button_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/run_state.h"
#include "ui/button_trace.h"

namespace tr {
namespace {

// Test names end in the case's name.
const auto byName = [](const auto& info) { return std::string(info.param.name); };

// Notes every hook call with the frame it came in, and reads them back frame by frame.
class RecordingButton : public ButtonListener {
  public:
    // Counts OnUpdate calls on their own, outside the event text, so a test can show that updates
    // go on in frames where the button sends no events.
    int updates = 0;
    // Writes the inherited flag directly, so a test can switch the button off and on between
    // frames without touching its object or its scale.
    void setEnabled(bool on) { isEnabled = on; }
    // "2: Down Hold | 3: Hold | 4: Up Clicked"; frames without events are left out.
    std::string events() const {
        // Each name in the map already starts with a space, so the colon needs none after it:
        // frame 2 with " Down Hold" reads "2: Down Hold". The separator goes in front of every
        // entry but the first, and a button without events gives an empty string.
        std::string out;
        for (const auto& [frame, names] : byFrame_)
            out += (out.empty() ? "" : " | ") + std::to_string(frame) + ":" + names;
        return out;
    }

  protected:
    void OnUpdate() override { ++updates; }
    void OnButtonEnter() override { note("Enter"); }
    void OnButtonDown() override { note("Down"); }
    void OnButtonHold() override { note("Hold"); }
    void OnButtonClicked() override { note("Clicked"); }
    void OnButtonUp() override { note("Up"); }
    void OnButtonExit() override { note("Exit"); }

  private:
    // The first event of a frame creates an empty entry through operator[], and later ones are
    // appended, so the text keeps the order of the calls within a frame. "Up Clicked" and "Clicked
    // Up" would compare as different.
    void note(const char* name) { byFrame_[eng::Time::frameCount] += std::string(" ") + name; }
    // An ordered map, because events() walks it as it stands and must give the frames in rising
    // order.
    std::map<int, std::string> byFrame_;
};

// Two 100 × 60 buttons on a 1280 × 720 canvas (one pixel per unit): A centred at (200, 100),
// spanning x 150 … 250 and y 70 … 130, and B centred at (600, 100). Both start in frame 1.
class ButtonFixture : public ::testing::Test {
  protected:
    static constexpr eng::Vec2 A_CENTRE{200, 100};
    static constexpr eng::Vec2 B_CENTRE{600, 100};
    static constexpr eng::Vec2 SIZE{100, 60};

    // The members below are initialised before this body runs, so both buttons already exist when
    // their parent gets its Canvas. That is fine as long as no frame runs in between, since
    // nothing has started yet.
    ButtonFixture() {
        canvas.addComponent<eng::Canvas>();
        eng::rectOf(canvas);
    }

    // Anchoring to the canvas's bottom-left corner makes anchoredPosition the button's centre in
    // canvas units, with y going up. The size is set before the first frame, which matters because
    // the button keeps its start size for hit tests.
    RecordingButton& makeButton(const std::string& name, eng::Vec2 centre) {
        auto& obj = engine.world().create(name, &canvas);
        auto& rect = eng::rectOf(obj);
        rect.setAnchor({0, 0});
        rect.anchoredPosition = centre;
        rect.sizeDelta = SIZE;
        return obj.addComponent<RecordingButton>();
    }

    // Frame numbers in the script are the engine's own count, not relative to this call: after
    // four frames have run, the next usable number is 5. ASSERT_TRUE needs a void function and
    // leaves only this one, so after a script that does not parse the calling test still runs on,
    // marked as failed.
    void play(const std::string& script) {
        std::string error;
        auto s = std::make_shared<eng::InputScript>();
        ASSERT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
    }

    // The order of these four members matters: the canvas is created in the engine's world, and
    // makeButton uses both the engine and the canvas while a and b are being initialised.
    eng::Engine engine;
    eng::GameObject& canvas = engine.world().create("Canvas");
    RecordingButton& a = makeButton("A", A_CENTRE);
    RecordingButton& b = makeButton("B", B_CENTRE);
};

// ---- gestures ----

enum class Pointer { Mouse, Touch };

// One gesture and the exact event text expected from both buttons. An empty expectation is a real
// check: that button must receive nothing at all.
struct GestureCase {
    const char* name;
    Pointer pointer;
    std::string script;  // from frame 2; the touch cases run on a phone
    // The total number of frames, at least 2 because the test runs two before it scrolls. Each
    // case goes at least one frame past its last scripted line, so a stray event after the release
    // would show up in the text.
    int frames;
    std::string expectA;
    std::string expectB = "";
    // Moves button A sideways by this many pixels just before frame 3 (a scrolling list).
    float scrollA = 0;
};

class ButtonGestures : public ButtonFixture, public ::testing::WithParamInterface<GestureCase> {};

// The first two frames cover the start and, in most cases, the press. A scroll is applied between
// frames 2 and 3, so the button moves under a pointer that stays still, and frame 3 is the first
// that can react to it.
TEST_P(ButtonGestures, SendTheirEventSequence) {
    const GestureCase& c = GetParam();
    // The mobile line has to come first, in frame 1, so that the touch path is already chosen when
    // the first finger lands.
    play((c.pointer == Pointer::Touch ? "1 mobile 1\n" : "") + c.script);
    engine.runFrames(2);
    if (c.scrollA != 0) eng::rectOf(a.gameObject()).anchoredPosition.x += c.scrollA;
    engine.runFrames(c.frames - 2);
    EXPECT_EQ(a.events(), c.expectA);
    EXPECT_EQ(b.events(), c.expectB);
}

// x = 400 lies between the buttons, outside A (150 … 250) and B (550 … 650), so moving there is a
// slide off. A press and release in one frame is spread over two: Down in 2, Up and Clicked in 3.
// When another finger lifts, the held button gets its Up at once, and its own release later brings
// only Clicked. In the resize case the canvas doubles and A spans x 300 … 500, so 495 hits; a
// half-width still at the old 50 pixels would end at 450.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonGestures,
    ::testing::Values(
        GestureCase{"MouseTapClicks", Pointer::Mouse, "2 pointer down 200 100\n4 pointer up", 5,
                    "2: Down Hold | 3: Hold | 4: Up Clicked"},
        GestureCase{"TouchTapClicks", Pointer::Touch, "2 touch begin 1 200 100\n4 touch end 1", 5,
                    "2: Down Hold | 3: Hold | 4: Up Clicked"},
        GestureCase{"MousePressAndReleaseInOneFrameStillClicks", Pointer::Mouse,
                    "2 pointer down 200 100\n2 pointer up", 4, "2: Down Hold | 3: Up Clicked"},
        GestureCase{"MouseSlidOffExitsAndReleasesWithoutClick", Pointer::Mouse,
                    "2 pointer down 200 100\n3 pointer move 400 100\n4 pointer up", 5,
                    "2: Down Hold | 3: Exit | 4: Up"},
        GestureCase{"TouchSlidOffExitsAndReleasesWithoutClick", Pointer::Touch,
                    "2 touch begin 1 200 100\n3 touch move 1 400 100\n4 touch end 1", 5,
                    "2: Down Hold | 3: Exit | 4: Up"},
        GestureCase{"MouseSlidBackOnEntersOnceAndClicks", Pointer::Mouse,
                    "2 pointer down 200 100\n3 pointer move 400 100\n4 pointer move 210 100\n"
                    "5 pointer move 220 100\n7 pointer up",
                    8,
                    "2: Down Hold | 3: Exit | 4: Enter Hold | 5: Hold | 6: Hold | 7: Up Clicked"},
        GestureCase{"TouchSlidBackOnEntersOnEveryMovedFrame", Pointer::Touch,
                    "2 touch begin 1 200 100\n3 touch move 1 400 100\n4 touch move 1 210 100\n"
                    "5 touch move 1 220 100\n7 touch end 1",
                    8,
                    "2: Down Hold | 3: Exit | 4: Enter Hold | 5: Enter Hold | 6: Hold | "
                    "7: Up Clicked"},
        GestureCase{"MouseSlidOffAndReleasedInOneFrameExits", Pointer::Mouse,
                    "2 pointer down 200 100\n4 pointer move 400 100\n4 pointer up", 6,
                    "2: Down Hold | 3: Hold | 4: Up Exit"},
        GestureCase{"MousePressedOutsideAndSlidOnDoesNothing", Pointer::Mouse,
                    "2 pointer down 400 100\n3 pointer move 200 100\n5 pointer up", 6, ""},
        GestureCase{"TouchEndingInsideANeverSelectedButtonDoesNotClick", Pointer::Touch,
                    "2 touch begin 1 400 100\n3 touch move 1 200 100\n5 touch end 1", 6, ""},
        GestureCase{"TouchScrolledMoreThanTwoPixelsExitsAndNeverClicks", Pointer::Touch,
                    "2 touch begin 1 200 100\n5 touch end 1", 6, "2: Down Hold | 3: Exit | 5: Up",
                    "", 2.5f},
        GestureCase{"MouseScrolledMoreThanTwoPixelsExitsAndNeverClicks", Pointer::Mouse,
                    "2 pointer down 200 100\n5 pointer up", 6,
                    // The mouse comes back "inside" every frame, but the moved button stays off.
                    "2: Down Hold | 3: Exit | 4: Enter | 5: Up", "", 2.5f},
        GestureCase{"TouchScrolledTwoPixelsStaysPressed", Pointer::Touch,
                    "2 touch begin 1 200 100\n4 touch end 1", 5,
                    "2: Down Hold | 3: Hold | 4: Up Clicked", "", 2},
        GestureCase{"TwoFingersOnTwoButtonsHoldBoth", Pointer::Touch,
                    "2 touch begin 1 200 100\n3 touch begin 2 600 100\n5 touch end 1\n"
                    "5 touch end 2",
                    6, "2: Down Hold | 3: Hold | 4: Hold | 5: Up Clicked",
                    "3: Down Hold | 4: Hold | 5: Up Clicked"},
        GestureCase{"AnotherFingerLiftingSendsUpOnceAndTheHeldButtonStillClicks", Pointer::Touch,
                    "2 touch begin 1 200 100\n3 touch begin 2 900 400\n4 touch end 2\n"
                    "6 touch end 1",
                    7, "2: Down Hold | 3: Hold | 4: Up Hold | 5: Hold | 6: Clicked"},
        GestureCase{"AFingerSlidingOnWhileAnotherHoldsAButtonSelectsIt", Pointer::Touch,
                    "2 touch begin 1 600 100\n3 touch begin 2 400 100\n4 touch move 2 200 100\n"
                    "5 touch end 2\n6 touch end 1",
                    7, "4: Enter Hold | 5: Up Clicked",
                    "2: Down Hold | 3: Hold | 4: Hold | 5: Up Hold | 6: Clicked"},
        GestureCase{"AFingerSlidingOnAfterEveryFingerLiftedDoesNothing", Pointer::Touch,
                    "2 touch begin 1 600 100\n3 touch end 1\n5 touch begin 2 400 100\n"
                    "6 touch move 2 200 100\n8 touch end 2",
                    9, "", "2: Down Hold | 3: Up Clicked"},
        GestureCase{"AButtonMeasuresAgainWhenTheScreenIsResized", Pointer::Touch,
                    "2 screen 2560 1440\n3 touch begin 1 495 200\n4 touch end 1", 5,
                    "3: Down Hold | 4: Up Clicked"}),
    byName);

// ---- switched off ----

struct SwitchedOffCase {
    const char* name;
    // Called twice on the same button, first with true and then with false, so each way of
    // switching off must also be able to undo itself.
    std::function<void(RecordingButton&, bool off)> apply;
};

class ButtonSwitchedOff : public ButtonFixture,
                          public ::testing::WithParamInterface<SwitchedOffCase> {};

TEST_P(ButtonSwitchedOff, AButtonIgnoresInputButStillUpdatesAndKeepsItsState) {
    const SwitchedOffCase& c = GetParam();
    a.scaleOnHold = false;  // no press tween writing the scale back
    play(
        "1 mobile 1\n2 touch begin 1 200 100\n3 touch begin 2 210 100\n4 touch end 2\n"
        "7 touch end 1\n");
    // Frame 2 holds the press, so the button is switched off while selected. The next three frames
    // are 3 to 5, in which the second finger lands on A at x = 210 and lifts again; had the button
    // seen it, frames 3 and 4 would show more events.
    engine.runFrames(2);
    c.apply(a, true);  // switched off while pressed: no holds, and the second finger is unseen
    engine.runFrames(3);
    EXPECT_EQ(a.events(), "2: Down Hold");
    EXPECT_TRUE(a.selected());
    // Five frames have run, three of them switched off, and each one still called OnUpdate.
    EXPECT_EQ(a.updates, 5);
    c.apply(a, false);
    // Frame 6 gives a Hold with no new Down or Enter, and the release in frame 7 still clicks: the
    // selection made in frame 2 outlived the time switched off.
    engine.runFrames(2);
    EXPECT_EQ(a.events(), "2: Down Hold | 6: Hold | 7: Up Clicked")
        << "still pressed and armed when switched on again";
}

INSTANTIATE_TEST_SUITE_P(Ways, ButtonSwitchedOff,
                         ::testing::Values(SwitchedOffCase{"HiddenByAZeroScaleX",
                                                           [](RecordingButton& b, bool off) {
                                                               // Only x goes to zero, which is enough to count as
                                                               // hidden. Switching on writes 1, the scale the
                                                               // button started with.
                                                               b.transform().localScale.x =
                                                                   off ? 0.0f : 1.0f;
                                                           }},
                                           SwitchedOffCase{"Disabled",
                                                           [](RecordingButton& b, bool off) {
                                                               b.setEnabled(!off);
                                                           }}),
                         byName);

// ---- hit rectangle ----

struct HitCase {
    const char* name;
    // May be empty; the test checks for that, as calling an empty std::function throws.
    std::function<void(eng::GameObject&)> change;  // applied after start
    eng::Vec2 point;
    bool inside;
};

class ButtonHitRect : public ButtonFixture, public ::testing::WithParamInterface<HitCase> {};

// The single frame lets the button start and take its size. No frame runs between the change and
// contains(), so the moved cases pass only if the centre is read at the moment of the call.
TEST_P(ButtonHitRect, ContainsPointsOfTheStartSizeAroundTheCurrentCentre) {
    const HitCase& c = GetParam();
    engine.runFrames(1);
    if (c.change) c.change(a.gameObject());
    EXPECT_EQ(a.contains(c.point), c.inside);
}

const auto unchanged = std::function<void(eng::GameObject&)>{};

// The rectangle is half open: 150 and 70 belong to it, 250 and 130 do not, so two buttons that
// share an edge cannot both be hit there.
INSTANTIATE_TEST_SUITE_P(
    Points, ButtonHitRect,
    ::testing::Values(HitCase{"LeftEdgeIsInside", unchanged, {150, 100}, true},
                      HitCase{"BottomEdgeIsInside", unchanged, {200, 70}, true},
                      HitCase{"RightEdgeIsOutside", unchanged, {250, 100}, false},
                      HitCase{"TopEdgeIsOutside", unchanged, {200, 130}, false},
                      HitCase{"JustInsideTheTopRightCorner", unchanged, {249.9f, 129.9f}, true},
                      HitCase{"ShrunkByItsScaleStillHitAtStartSize",
                              [](eng::GameObject& o) { o.transform.localScale = eng::Vec3(0.5f); },
                              {245, 125},
                              true},
                      HitCase{"ResizedStillHitAtStartSize",
                              [](eng::GameObject& o) {
                                  // At 20 × 20 the drawn button would span only x 190 … 210, yet
                                  // 245 is still inside the 100 units measured at the start.
                                  eng::rectOf(o).sizeDelta = {20, 20};
                              },
                              {245, 125},
                              true},
                      HitCase{"GrownStillMissedBeyondStartSize",
                              [](eng::GameObject& o) {
                                  // At 300 wide it would reach from 50 to 350 and cover 260, but
                                  // the start size ends at 250.
                                  eng::rectOf(o).sizeDelta = {300, 300};
                              },
                              {260, 100},
                              false},
                      HitCase{"MovedIsHitAroundItsNewCentre",
                              [](eng::GameObject& o) { eng::rectOf(o).anchoredPosition.x = 400; },
                              {445, 100},
                              true},
                      HitCase{"MovedIsMissedAtItsOldPlace",
                              [](eng::GameObject& o) { eng::rectOf(o).anchoredPosition.x = 400; },
                              {200, 100},
                              false}),
    byName);

TEST_F(ButtonFixture, AButtonShrunkByItsPressIsStillHitAtItsStartSize) {
    // Held a second, the press tween has settled at 0.8 (x 160 … 240); 245 is outside that.
    play("1 mobile 1\n2 touch begin 1 200 100\n70 touch begin 2 245 125\n");
    // Stops one frame short of the second touch, so the shrunken scale is checked just before the
    // hit that depends on it. The first finger stays down throughout, which keeps the button
    // small.
    engine.runFrames(69);
    ASSERT_NEAR(a.transform().localScale.x, ButtonListener::PRESSED_SCALE, 1e-3);
    engine.runFrames(1);
    // The first finger alone would already give a Hold in frame 70; only the Down proves that the
    // second one hit the button.
    EXPECT_NE(a.events().find("| 70: Down Hold"), std::string::npos) << a.events();
}

// ---- feedback ----

struct FeedbackCase {
    const char* name;
    // Replaces the alpha of HELD_COLOUR: 1 gives a visible tint, 0 switches tinting off while the
    // texture still changes.
    float heldAlpha;
    bool slideOff;  // else a click
    // Expected after frame 3, with the finger still down.
    eng::Color heldImage, heldPicture;
    // Expected after frame 4, in which the finger has lifted or slid off.
    eng::Color afterImage, afterPicture;
};

const eng::Color IMAGE_COLOUR = eng::Color::red();
const eng::Color PICTURE_COLOUR = eng::Color::green();  // the picture's colour wins
const eng::Color REPAINTED{0, 0, 1, 1};                 // the picture's colour after start
const eng::Color HELD_COLOUR{0.5f, 0.5f, 0.5f, 1};
const eng::Color INVISIBLE_TINT{0.5f, 0.5f, 0.5f, 0};

class ButtonFeedback : public ButtonFixture, public ::testing::WithParamInterface<FeedbackCase> {
  protected:
    // Runs before the first frame, so the button finds the image, the picture and their colours
    // when it starts and remembers from those what to restore.
    void SetUp() override {
        image = &a.gameObject().addComponent<eng::Image>();
        image->color = IMAGE_COLOUR;
        picture = &a.gameObject().addComponent<eng::Picture>();
        picture->color = PICTURE_COLOUR;
        picture->texture = rest;
        a.heldTexture = held;
        a.heldColor = {HELD_COLOUR.r, HELD_COLOUR.g, HELD_COLOUR.b, GetParam().heldAlpha};
    }
    eng::Image* image = nullptr;
    eng::Picture* picture = nullptr;
    eng::TexturePtr rest = eng::Texture::solid("rest", eng::Color::white());
    eng::TexturePtr held = eng::Texture::solid("held", eng::Color::black());
};

// Frame 1 captures green from the picture, which is then painted blue. With a tint both graphics
// turn grey while held and return to the captured green, so the image does not get its red back,
// nor the picture its blue. With alpha 0 the held colours stay red and blue; a click then turns
// the image green, and sliding off leaves it red. The held texture comes and goes in all four
// cases.
TEST_P(ButtonFeedback, TintAndTexturesFollowThePressUnlessTheTintIsInvisible) {
    const FeedbackCase& c = GetParam();
    play(std::string("1 mobile 1\n2 touch begin 1 200 100\n") +
         (c.slideOff ? "4 touch move 1 400 100\n" : "4 touch end 1\n"));
    engine.runFrames(1);
    // Painted after the start but before the press, to tell the colour captured at the start from
    // the one showing when the finger lands.
    picture->color = REPAINTED;
    engine.runFrames(2);
    EXPECT_EQ(image->color, c.heldImage);
    EXPECT_EQ(picture->color, c.heldPicture);
    EXPECT_EQ(picture->texture, held);
    engine.runFrames(1);
    EXPECT_EQ(a.events(), c.slideOff ? "2: Down Hold | 3: Hold | 4: Exit"
                                     : "2: Down Hold | 3: Hold | 4: Up Clicked");
    EXPECT_EQ(image->color, c.afterImage);
    EXPECT_EQ(picture->color, c.afterPicture);
    EXPECT_EQ(picture->texture, rest);
}

INSTANTIATE_TEST_SUITE_P(
    Tints, ButtonFeedback,
    ::testing::Values(
        FeedbackCase{"TintedClick", 1, false, HELD_COLOUR, HELD_COLOUR, PICTURE_COLOUR,
                     PICTURE_COLOUR},
        FeedbackCase{"TintedExit", 1, true, HELD_COLOUR, HELD_COLOUR, PICTURE_COLOUR,
                     PICTURE_COLOUR},
        // Without a tint only a click touches a colour: the image's, set to the captured one.
        FeedbackCase{"InvisibleTintClick", 0, false, IMAGE_COLOUR, REPAINTED, PICTURE_COLOUR,
                     REPAINTED},
        FeedbackCase{"InvisibleTintExit", 0, true, IMAGE_COLOUR, REPAINTED, IMAGE_COLOUR,
                     REPAINTED}),
    byName);

struct ShrinkCase {
    const char* name;
    bool scaleOnHold;
    // A fraction of the rest scale, not an absolute scale: with a rest scale of 1.5 and 0.8 here,
    // the held button settles at 1.2.
    float heldScale;
};

class ButtonShrink : public ButtonFixture, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ButtonShrink, APressedButtonShrinksAndSpringsBackToItsRestScale) {
    const ShrinkCase& c = GetParam();
    a.scaleOnHold = c.scaleOnHold;
    a.transform().localScale = eng::Vec3(1.5f);  // the rest scale is whatever it starts with
    play("1 mobile 1\n2 touch begin 1 200 100\n70 touch end 1\n");
    // The press in frame 2 has 67 more frames to settle before the release in frame 70.
    engine.runFrames(69);
    EXPECT_NEAR(a.transform().localScale.x, 1.5f * c.heldScale, 1e-3);
    // Frames 70 to 129 hold the release and the way back. Ending at 1.5 rather than 1 shows that
    // the button returns to its own starting scale.
    engine.runFrames(60);
    EXPECT_NEAR(a.transform().localScale.x, 1.5f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Settings, ButtonShrink,
                         ::testing::Values(ShrinkCase{"ScaleOnHold", true, 0.8f},
                                           ShrinkCase{"ScaleOnHoldOff", false, 1}),
                         byName);

// ---- the button log of --log-buttons ----

// With the log on, the layout names each usable button at its centre in window pixels from
// the top-left (what a click-through script hands to the window), written again only when it
// changes, and a click names the button pressed and clicked; with it off nothing is written.
TEST_F(ButtonFixture, TheButtonLogSaysWhereButtonsShowAndWhichOneAClickReached) {
    eng::ScopedLogCapture log;
    ButtonTrace trace;
    // The flag is shared by the whole process, so a destructor clears it on any way out of the
    // test, and later tests do not start with the log on.
    struct LogOff {
        ~LogOff() { RunObjects::current.logButtons = false; }
    } logOffAfter;
    RunObjects::current.logButtons = true;
    engine.runFrames(1);
    // The window height turns y round: A's centre is 100 up from the bottom, and 720 − 100 = 620
    // down from the top. Scripts in this test use the first form, the log the second.
    trace.afterFrame(engine.world(), 720);
    // Nothing has changed since the call before, so the expected lines hold the layout once only.
    trace.afterFrame(engine.world(), 720);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Buttons shown: 2", "Button at 200,620 100x60: Canvas/A",
                                        "Button at 600,620 100x60: Canvas/B"}));
    log.clear();
    b.gameObject().setActive(false);
    // The engine has run one frame, so these lines fall in the next two. The press and click are
    // logged while the frames run and the layout only by afterFrame, which is why they come first
    // in the expected lines.
    play("2 pointer down 200 100\n3 pointer up\n");
    engine.runFrames(3);
    trace.afterFrame(engine.world(), 720);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Button pressed: Canvas/A", "Button clicked: Canvas/A",
                                        "Buttons shown: 1", "Button at 200,620 100x60: Canvas/A"}));
    log.clear();
    RunObjects::current.logButtons = false;
    // Showing B again changes the layout, so an empty log afterwards proves that the flag silences
    // the layout lines as well as the press and click lines.
    b.gameObject().setActive(true);
    play("5 pointer down 600 100\n6 pointer up\n");
    engine.runFrames(3);
    trace.afterFrame(engine.world(), 720);
    EXPECT_NE(b.events().find("Clicked"), std::string::npos) << "the button still works";
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tr
