// The player's keys: a chosen key drives its action at once and is saved, a key taken from
// another action leaves it, both slots never hold one key twice, a reset brings the defaults
// back, and a damaged saved value keeps the default keys.
#include "progress/key_bindings.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/saved_store.h"

namespace tr {
namespace {

using eng::Action;
using eng::Key;

// Bindings and saved values are static state, so each test starts from the default keys and a
// store in memory, and puts the input back afterwards.
class KeyBindingsTest : public ::testing::Test {
  protected:
    KeyBindingsTest() {
        eng::SavedStore::openInMemory();
        eng::Input::reset();
    }
    ~KeyBindingsTest() override {
        eng::Input::reset();
        eng::SavedStore::close();
    }

    // The vertical axis the race reads with only `k` held.
    static float verticalWith(Key k) {
        eng::InputState s;
        s.setKey(k, true);
        eng::Input::beginFrame(s, 1.0f / 60);
        const float v = eng::Input::getAxisRaw("Vertical");
        // An empty frame releases the key again, so that the next call sees only its own key held.
        // The axis has to be read before this frame replaces the state.
        eng::Input::beginFrame(eng::InputState{}, 1.0f / 60);
        return v;
    }
};

TEST_F(KeyBindingsTest, AChosenKeyDrivesItsActionAtOnceAndIsSaved) {
    // The return value is the action that lost the key; Action::Count means that none did.
    EXPECT_EQ(KeyBindings::choose(Action::Throttle, 0, Key::I), Action::Count);
    EXPECT_EQ(verticalWith(Key::I), 1);
    // Up was in the first slot, which now holds I, so it no longer drives the throttle.
    EXPECT_EQ(verticalWith(Key::Up), 0);
    EXPECT_EQ(verticalWith(Key::W), 1);  // the second slot stays
    // The saved text holds both slots in order, joined by a comma, while the text shown to the
    // player uses a slash.
    EXPECT_EQ(eng::SavedStore::getString("KeysThrottle"), "I,W");
    EXPECT_EQ(KeyBindings::describe(Action::Throttle), "I / W");
}

TEST_F(KeyBindingsTest, AKeyBoundTwiceLeavesTheActionThatHadIt) {
    EXPECT_EQ(KeyBindings::choose(Action::Jump, 0, Key::Up), Action::Throttle);
    // Throttle held Up and W. Losing Up moves W into the first slot, and the freed second slot
    // holds Key::Count, which is saved as "-".
    EXPECT_EQ(eng::Input::binding(Action::Throttle), (eng::KeyBinding{Key::W, Key::Count}));
    EXPECT_EQ(eng::SavedStore::getString("KeysThrottle"), "W,-");
    EXPECT_EQ(verticalWith(Key::Up), 0);
    eng::InputState s;
    s.setKey(Key::Up, true);
    eng::Input::beginFrame(s, 1.0f / 60);
    // Losing the throttle is only half of the move: the same key must now press Jump.
    EXPECT_TRUE(eng::Input::getButton("Jump"));
}

TEST_F(KeyBindingsTest, OneActionNeverHoldsTheSameKeyInBothSlots) {
    KeyBindings::choose(Action::Nitro, 1, Key::N);
    // N stays only in the slot just chosen. The first slot is left empty instead of being filled
    // from the second, and the description leaves the empty slot out.
    EXPECT_EQ(eng::Input::binding(Action::Nitro), (eng::KeyBinding{Key::Count, Key::N}));
    EXPECT_EQ(KeyBindings::describe(Action::Nitro), "N");
}

TEST_F(KeyBindingsTest, AResetBringsEveryDefaultBackAndSavesIt) {
    // This choice also takes Up away from Throttle, so the reset has to repair an action that was
    // not chosen directly.
    KeyBindings::choose(Action::Jump, 0, Key::Up);
    KeyBindings::choose(Action::Pause, 0, Key::P);
    KeyBindings::resetAll();
    // Action::Count ends the enum, so the loop covers every action and not only the ones changed
    // above.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        EXPECT_EQ(eng::Input::binding(a), eng::Input::defaultBinding(a)) << eng::actionName(a);
    }
    EXPECT_EQ(eng::SavedStore::getString("KeysPause"), "Escape,-");
}

// A French layout's labels for the keys a US layout calls A, W and Apostrophe.
std::string frenchLabel(Key k) {
    if (k == Key::A) return "Q";
    if (k == Key::W) return "Z";
    if (k == static_cast<Key>(52)) return "\xc3\xb9";  // u grave
    return "";
}

TEST_F(KeyBindingsTest, TheLayoutLabelsTheKeysWhileTheSavedNamesStayThePlaces) {
    // The labeler is global. It has to be taken out again below, or later descriptions would carry
    // the French labels.
    eng::setKeyLabeler(&frenchLabel);
    KeyBindings::choose(Action::SteerRight, 1, static_cast<Key>(52));
    // The labels apply to the default keys too: A shows as Q, while Left, which frenchLabel does
    // not relabel, keeps its built-in name.
    EXPECT_EQ(KeyBindings::describe(Action::SteerLeft), "Left / Q");
    EXPECT_EQ(KeyBindings::describe(Action::Throttle), "Up / Z");
    EXPECT_EQ(KeyBindings::describe(Action::SteerRight), "Right / \xc3\xb9");
    // The saved name does not follow the layout, so the same text still finds the same key after
    // the player switches layouts.
    EXPECT_EQ(eng::SavedStore::getString("KeysSteerRight"), "Right,Apostrophe");
    eng::setKeyLabeler(nullptr);
    EXPECT_EQ(KeyBindings::describe(Action::SteerLeft), "Left / A");
}

TEST_F(KeyBindingsTest, APadButtonTakenFromAnotherActionLeavesItWithoutAndIsSaved) {
    // As with keys, the return value is the action that lost the button. Unlike a key, an action
    // has one button only, so Nitro is left with none.
    EXPECT_EQ(KeyBindings::choosePad(Action::Jump, eng::PadButton::West), Action::Nitro);
    EXPECT_EQ(eng::Input::padBinding(Action::Jump), eng::PadButton::West);
    EXPECT_EQ(eng::Input::padBinding(Action::Nitro), eng::PadButton::Count);
    EXPECT_EQ(eng::SavedStore::getString("PadJump"), "West");
    EXPECT_EQ(eng::SavedStore::getString("PadNitro"), "-");
    // The stick and triggers steer and ride: those actions take no button.
    EXPECT_EQ(KeyBindings::choosePad(Action::Throttle, eng::PadButton::South), Action::Count);
    EXPECT_EQ(eng::Input::padBinding(Action::Throttle), eng::PadButton::Count);
    // A refused choice must change nothing else, so Jump still has the button it was given above.
    EXPECT_EQ(eng::Input::padBinding(Action::Jump), eng::PadButton::West);
    // The reset covers pad buttons as well as keys and saves both, so the "-" stored for Nitro is
    // replaced by its default.
    KeyBindings::resetAll();
    EXPECT_EQ(eng::SavedStore::getString("PadNitro"), "West");
    EXPECT_EQ(eng::Input::padBinding(Action::Jump), eng::PadButton::South);
}

struct SavedPadCase {
    const char* name;
    const char* key;
    const char* saved;
    Action action;
    eng::PadButton expected;
};
void PrintTo(const SavedPadCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture supplies the clean input and store; the second base adds GetParam, which TEST_P
// needs.
class SavedPadButtons : public KeyBindingsTest,
                        public ::testing::WithParamInterface<SavedPadCase> {};

TEST_P(SavedPadButtons, LoadIntoTheInputOrKeepTheDefault) {
    // The value must be in the store before load runs, since load is what carries saved bindings
    // into the input.
    eng::SavedStore::setString(GetParam().key, GetParam().saved);
    KeyBindings::load();
    EXPECT_EQ(eng::Input::padBinding(GetParam().action), GetParam().expected);
}

// "-" is a valid choice of no button, so Livery ends up with none, whereas the unknown name
// "Select" leaves Pause on its default Start. South is ignored for SteerLeft because steering
// takes no button.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedPadButtons,
    ::testing::Values(SavedPadCase{"AButton", "PadJump", "LeftShoulder", Action::Jump,
                                   eng::PadButton::LeftShoulder},
                      SavedPadCase{"NoButton", "PadLivery", "-", Action::Livery,
                                   eng::PadButton::Count},
                      SavedPadCase{"AnUnknownButtonKeepsTheDefault", "PadPause", "Select",
                                   Action::Pause, eng::PadButton::Start},
                      SavedPadCase{"AStickActionTakesNoButton", "PadSteerLeft", "South",
                                   Action::SteerLeft, eng::PadButton::Count}),
    [](const auto& info) { return std::string(info.param.name); });

struct SavedCase {
    const char* name;
    const char* saved;
    eng::KeyBinding expected;
};
// GoogleTest calls this to print a parameter, so a failure shows the row's name instead of raw
// bytes.
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedKeys : public KeyBindingsTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedKeys, LoadIntoTheInputOrKeepTheDefault) {
    // Every row goes to Brake, whose default pair is Down and S; that pair is what the rejected
    // rows expect.
    eng::SavedStore::setString("KeysBrake", GetParam().saved);
    KeyBindings::load();
    EXPECT_EQ(eng::Input::binding(Action::Brake), GetParam().expected);
}

// A key may be saved by name or as "Key" and its code. Key135 is accepted, but Key512 is past the
// end and Key0 is no key. Key052 and Key+52 are rejected although 52 is a real key, so a code has
// just one accepted spelling.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedKeys,
    ::testing::Values(
        SavedCase{"TwoKeys", "B,Num2", {Key::B, Key::Num2}},
        SavedCase{"OneKey", "LeftCtrl,-", {Key::LeftCtrl, Key::Count}},
        SavedCase{"AnUnknownKeyKeepsTheDefault", "Banana,S", {Key::Down, Key::S}},
        SavedCase{"NoCommaKeepsTheDefault", "B", {Key::Down, Key::S}},
        SavedCase{"TheSameKeyTwiceIsOneKey", "B,B", {Key::B, Key::Count}},
        SavedCase{"AnyKeyByItsNameOrCode",
                  "Apostrophe,Key135",
                  {static_cast<Key>(52), static_cast<Key>(135)}},
        SavedCase{"ACodeBeyondTheKeysKeepsTheDefault", "Key512,S", {Key::Down, Key::S}},
        SavedCase{"CodeZeroIsNoKey", "Key0,S", {Key::Down, Key::S}},
        SavedCase{"ACodeWithALeadingZeroKeepsTheDefault", "Key052,S", {Key::Down, Key::S}},
        SavedCase{"ACodeWithASignKeepsTheDefault", "Key+52,S", {Key::Down, Key::S}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr
