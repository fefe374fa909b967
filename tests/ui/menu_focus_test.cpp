// Keyboard and gamepad navigation of menu buttons: moving the focus by arrows, Tab and the
// pad, pressing, going back, the topmost layer taking the keys, and the autopilot's press.
#include "ui/menu_focus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace tr {
namespace {

// Turns a case's name into the test's name. GoogleTest wants these unique within a table and made
// of letters and digits, hence the run-together names.
const auto byName = [](const auto& info) { return std::string(info.param.name); };

// Notes its clicks in a shared log: "A B" after A then B were pressed.
class LoggingButton : public ButtonListener {
  public:
    // Must be set before the first click, since the click handler dereferences it; makeButton
    // points it at the fixture's clicks.
    std::string* log = nullptr;
    void setEnabled(bool on) { isEnabled = on; }

  protected:
    void OnButtonClicked() override {
        if (!log->empty()) *log += ' ';
        *log += gameObject().name;
    }
};

// A 2 × 2 grid of 100 × 60 buttons on a 1280 × 720 canvas, in reading order A B / C D:
// A at (200, 300), B at (600, 300), C at (200, 100), D at (600, 100).
class MenuFixture : public ::testing::Test {
  protected:
    // All members, the four buttons included, are built before this body runs. The focus starts on
    // A, the first one added, and going back is logged in the same string as the clicks, so one
    // comparison checks both what happened and in which order.
    MenuFixture() {
        menu.addComponent<eng::Canvas>();
        eng::rectOf(menu);
        for (auto* b : {&a, &b, &c, &d}) focus.add(*b);
        focus.onBack = [this] { clicks += clicks.empty() ? "Back" : " Back"; };
    }

    // Anchoring to the corner (0, 0) makes the position count from the bottom left with y upwards,
    // the same coordinates the scripts' pointer lines use: "pointer down 600 100" lands on D.
    LoggingButton& makeButton(eng::GameObject& parent, const std::string& name, eng::Vec2 at) {
        auto& obj = engine.world().create(name, &parent);
        auto& rect = eng::rectOf(obj);
        rect.setAnchor({0, 0});
        rect.anchoredPosition = at;
        rect.sizeDelta = {100, 60};
        obj.addComponent<eng::Image>();
        auto& button = obj.addComponent<LoggingButton>();
        button.log = &clicks;
        return button;
    }

    // The number that opens a script line is a frame counted from the engine's start, not from
    // this call, so a script set after eight frames can begin at 10. A failed parse ends only this
    // helper: the test itself runs on without the new script.
    void play(const std::string& script) {
        std::string error;
        auto s = std::make_shared<eng::InputScript>();
        ASSERT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
    }

    // Declaration order matters here. The buttons keep the address of clicks, the menu needs the
    // engine's world, and the focus and buttons need the menu. Destruction runs backwards, so the
    // log outlives the engine and its objects.
    std::string clicks;
    eng::Engine engine;
    eng::GameObject& menu = engine.world().create("Menu");
    MenuFocus& focus = menu.addComponent<MenuFocus>();
    LoggingButton& a = makeButton(menu, "A", {200, 300});
    LoggingButton& b = makeButton(menu, "B", {600, 300});
    LoggingButton& c = makeButton(menu, "C", {200, 100});
    LoggingButton& d = makeButton(menu, "D", {600, 100});
};

struct KeysCase {
    const char* name;
    std::string script;  // from frame 2
    std::string clicks;
};

class MenuKeys : public MenuFixture, public ::testing::WithParamInterface<KeysCase> {};

// The longest script presses its last key on frame 11, so twelve frames play every row to its end.
TEST_P(MenuKeys, MoveTheFocusAndPressTheRightButton) {
    play(GetParam().script);
    engine.runFrames(12);
    EXPECT_EQ(clicks, GetParam().clicks);
}

// Tab four times goes A, B, C, D and back to A, while Shift with Tab steps from A straight to D.
// The click row logs D for the click itself, then Left moves from D to C and Return presses C,
// giving "D C". The Space row never releases the key, so a held key that repeated would log more
// than one A.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuKeys,
    ::testing::Values(
        KeysCase{"EnterPressesTheFirstButton", "3 press Return\n4 release Return", "A"},
        KeysCase{"SpacePressesTooAndAHeldKeyPressesOnce", "3 press Space", "A"},
        KeysCase{"RightArrowMovesToTheNeighbour", "3 press Right\n4 release Right\n5 press Return",
                 "B"},
        KeysCase{"DownThenRightReachesTheFarCorner",
                 "3 press Down\n4 release Down\n5 press Right\n6 release Right\n7 press Return",
                 "D"},
        KeysCase{"AnArrowWithNothingThatWayKeepsTheFocus",
                 "3 press Left\n4 release Left\n5 press Up\n6 release Up\n7 press Return", "A"},
        KeysCase{"TabWalksTheReadingOrderAndWraps",
                 "3 press Tab\n4 release Tab\n5 press Tab\n6 release Tab\n7 press Tab\n"
                 "8 release Tab\n9 press Tab\n10 release Tab\n11 press Return",
                 "A"},
        KeysCase{"ShiftTabWalksBackFromTheFirstToTheLast",
                 "3 press LeftShift\n4 press Tab\n5 release Tab\n6 release LeftShift\n"
                 "7 press Return",
                 "D"},
        KeysCase{"PadDpadAndSouthButtonPress", "3 dpad 0 -1\n4 dpad 0 0\n5 jump", "C"},
        KeysCase{"PadStickPastHalfWayMoves", "3 axis Horizontal 0.8\n4 axis Horizontal 0\n5 jump",
                 "B"},
        KeysCase{"EscapeGoesBack", "3 press Escape", "Back"},
        KeysCase{"PadEastButtonGoesBack", "3 cancel", "Back"},
        KeysCase{"AClickMovesTheFocusToTheClickedButton",
                 "3 pointer down 600 100\n3 pointer up\n6 press Left\n7 release Left\n"
                 "8 press Return",
                 "D C"}),
    byName);

// A name field deep in the layer: while it is typed in, the arrows and Space belong to it.
struct TypingCase {
    const char* name;
    std::string script;
    int typingFrom;   // the frame the field takes the typing focus (1: from the start)
    int typingUntil;  // the frame it lets go (0: never)
    std::string clicks;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class TypingInAField : public MenuFixture, public ::testing::WithParamInterface<TypingCase> {
  protected:
    // Two levels below the menu, so looking through direct children alone would miss it. The base
    // fixture is complete before this member is built, so engine and menu can be used here.
    eng::TextField& field = engine.world()
                                .create("Field", &engine.world().create("Panel", &menu))
                                .addComponent<eng::TextField>();
};

TEST_P(TypingInAField, KeepsTheKeysItTypesFromTheButtons) {
    const TypingCase& c = GetParam();
    play(c.script);
    // Counts from 1 to match the script's frame numbers, and switches the field before the frame
    // of that number runs. A typingUntil of 0 therefore never matches.
    for (int frame = 1; frame <= 12; ++frame) {
        if (frame == c.typingFrom) field.focused = true;
        if (frame == c.typingUntil) field.focused = false;
        engine.runFrames(1);
    }
    EXPECT_EQ(clicks, c.clicks);
}

// In the row where typing starts later, Down on frame 3 moves from A to C, the field takes over on
// frame 6, Right on frame 8 is the field's, and Return presses C. In the row where typing stops,
// the first Right is lost to the field and the second moves from A to B.
INSTANTIATE_TEST_SUITE_P(
    Table, TypingInAField,
    ::testing::Values(
        TypingCase{"ArrowsStayWithTheField", "3 press Right\n4 release Right\n5 press Return", 1, 0,
                   "A"},
        TypingCase{"SpaceTypesAndPressesNothing", "3 press Space\n4 release Space", 1, 0, ""},
        TypingCase{"EnterStillPressesTheFocusedButton", "3 press Return", 1, 0, "A"},
        TypingCase{"TabStillWalksTheButtons", "3 press Tab\n4 release Tab\n5 press Return", 1, 0,
                   "B"},
        TypingCase{"AFieldThatStartsTypingLaterTakesTheArrows",
                   "3 press Down\n4 release Down\n8 press Right\n9 release Right\n10 press Return",
                   6, 0, "C"},
        TypingCase{"AFieldThatStopsTypingGivesTheArrowsBack",
                   "3 press Right\n4 release Right\n8 press Right\n9 release Right\n"
                   "10 press Return",
                   1, 6, "B"}),
    byName);

// Tab from A has to pass over B, whose object is inactive, and C, whose button is switched off,
// and so lands on D.
TEST_F(MenuFixture, SkipsAHiddenOrSwitchedOffButton) {
    engine.runFrames(1);  // buttons take input from their start
    b.gameObject().setActive(false);
    c.setEnabled(false);
    play("3 press Tab\n4 release Tab\n5 press Return");
    engine.runFrames(8);
    EXPECT_EQ(clicks, "D");
}

// Right puts the focus on B, which is hidden after frame 5. Return on frame 7 must then press A,
// the first usable button, and not fail on the hidden one.
TEST_F(MenuFixture, LeavesAButtonThatHidesForTheFirstUsableOne) {
    play("3 press Right\n4 release Right\n7 press Return");
    engine.runFrames(5);
    b.gameObject().setActive(false);
    engine.runFrames(4);
    EXPECT_EQ(clicks, "A");
}

TEST_F(MenuFixture, OnlyTheLayerThatShowedLastAnswers) {
    auto& popup = engine.world().create("Popup");
    popup.addComponent<eng::Canvas>();
    eng::rectOf(popup);
    auto& popupFocus = popup.addComponent<MenuFocus>();
    auto& ok = makeButton(popup, "Ok", {640, 360});
    popupFocus.add(ok);
    popupFocus.onBack = [&] { popup.setActive(false); };
    popup.setActive(false);
    engine.runFrames(2);

    popup.setActive(true);
    // Frame 4 presses Ok, and frame 6 runs the pop-up's own onBack, which hides it. The menu's
    // onBack is not reached, so no "Back" shows in the log. Frame 9 then presses A, where the
    // menu's focus still is.
    play(
        "4 press Return\n5 release Return\n6 press Escape\n7 release Escape\n"
        "9 press Return\n10 release Return");
    engine.runFrames(10);
    // Enter pressed the pop-up's button, Escape closed it, then the menu had the keys again.
    EXPECT_EQ(clicks, "Ok A");
    EXPECT_FALSE(popup.activeSelf());
}

TEST_F(MenuFixture, AModalPopUpKeepsThePointerFromTheButtonsBelow) {
    auto& popup = engine.world().create("Popup");
    popup.addComponent<eng::Canvas>();
    eng::rectOf(popup);
    auto& popupFocus = popup.addComponent<MenuFocus>();
    popupFocus.modal = true;
    popupFocus.add(makeButton(popup, "Ok", {640, 360}));
    engine.runFrames(2);
    // The first click falls on D, well outside the Ok button, and must be swallowed although
    // nothing of the pop-up lies under it. The same point works again once the pop-up is hidden.
    play("3 pointer down 600 100\n3 pointer up\n6 pointer down 640 360\n6 pointer up");
    engine.runFrames(6);
    EXPECT_EQ(clicks, "Ok");
    popup.setActive(false);
    play("10 pointer down 600 100\n10 pointer up");
    engine.runFrames(4);
    EXPECT_EQ(clicks, "Ok D");
}

TEST_F(MenuFixture, TheKeyThatOpensALayerDoesNotPressItsButton) {
    auto& popup = engine.world().create("Popup");
    popup.addComponent<eng::Canvas>();
    eng::rectOf(popup);
    auto& popupFocus = popup.addComponent<MenuFocus>();
    popupFocus.add(makeButton(popup, "Ok", {640, 360}));
    popup.setActive(false);
    // Return is not released in this script, so it is still held when the pop-up appears and
    // through the three frames after.
    play("3 press Return");
    engine.runFrames(3);
    ASSERT_EQ(clicks, "A");
    popup.setActive(true);  // A's click opens the pop-up while Return is still going down
    engine.runFrames(3);
    EXPECT_EQ(clicks, "A");
}

TEST_F(MenuFixture, TheAutopilotPressesItsChoiceAfterAMoment) {
    MenuFocus::autopilot = true;
    focus.autopilotChoice = &d;
    engine.runFrames(MenuFocus::AUTOPILOT_FRAMES);
    EXPECT_EQ(clicks, "");
    engine.runFrames(MenuFocus::AUTOPILOT_FRAMES);
    // The flag is static and would carry over into later tests, so it is reset before the final
    // checks.
    MenuFocus::autopilot = false;
    EXPECT_EQ(clicks, "D");
    EXPECT_EQ(focus.focused(), &d);
}

TEST_F(MenuFixture, TheRingSitsOnTheFocusedButtonAndHidesOnAPhone) {
    play("3 press Right\n4 release Right");
    engine.runFrames(4);
    eng::GameObject* ring = b.gameObject().find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeSelf());
    const eng::Rect r = eng::rectOf(*ring).screenRect();
    const eng::Rect br = eng::rectOf(b.gameObject()).screenRect();
    // The ring has to stick out past both sides of the button, not just cover it.
    EXPECT_LT(r.x, br.x);
    EXPECT_GT(r.x + r.w, br.x + br.w);

    // Frame 1 is long past by now; the check relies on an overdue line still being applied on the
    // next frames.
    play("1 mobile 1");
    engine.runFrames(2);
    EXPECT_FALSE(ring->activeSelf());
}

}  // namespace
}  // namespace tr
