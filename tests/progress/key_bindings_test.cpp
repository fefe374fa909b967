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

class KeyBindingsTest : public ::testing::Test {
  protected:
    // The store and the input are process-wide. Opening the store in memory keeps the tests away
    // from a saved file, and the reset makes each test start from the default keys.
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
        // An empty frame releases the key again, so the next call does not see it still held.
        eng::Input::beginFrame(eng::InputState{}, 1.0f / 60);
        return v;
    }
};

TEST_F(KeyBindingsTest, AChosenKeyDrivesItsActionAtOnceAndIsSaved) {
    // choose() returns the action that lost the key; Action::Count means that none did.
    EXPECT_EQ(KeyBindings::choose(Action::Throttle, 0, Key::I), Action::Count);
    EXPECT_EQ(verticalWith(Key::I), 1);
    EXPECT_EQ(verticalWith(Key::Up), 0);
    EXPECT_EQ(verticalWith(Key::W), 1);  // the second slot stays
    EXPECT_EQ(eng::SavedStore::getString("KeysThrottle"), "I,W");
    EXPECT_EQ(KeyBindings::describe(Action::Throttle), "I / W");
}

TEST_F(KeyBindingsTest, AKeyBoundTwiceLeavesTheActionThatHadIt) {
    // Up is the first default key of Throttle, so Jump takes it and Throttle is reported as the
    // loser.
    EXPECT_EQ(KeyBindings::choose(Action::Jump, 0, Key::Up), Action::Throttle);
    // The remaining key moves up into the first slot. Key::Count marks an empty slot and is saved
    // as "-", and the loser's new binding is saved along with the winner's.
    EXPECT_EQ(eng::Input::binding(Action::Throttle), (eng::KeyBinding{Key::W, Key::Count}));
    EXPECT_EQ(eng::SavedStore::getString("KeysThrottle"), "W,-");
    EXPECT_EQ(verticalWith(Key::Up), 0);
    eng::InputState s;
    s.setKey(Key::Up, true);
    // The held key has to be in the current frame when getButton reads it.
    eng::Input::beginFrame(s, 1.0f / 60);
    EXPECT_TRUE(eng::Input::getButton("Jump"));
}

TEST_F(KeyBindingsTest, OneActionNeverHoldsTheSameKeyInBothSlots) {
    KeyBindings::choose(Action::Nitro, 1, Key::N);
    // The key goes to the slot the player chose and the other slot is emptied; here nothing moves
    // up, unlike when another action takes a key.
    EXPECT_EQ(eng::Input::binding(Action::Nitro), (eng::KeyBinding{Key::Count, Key::N}));
    EXPECT_EQ(KeyBindings::describe(Action::Nitro), "N");
}

TEST_F(KeyBindingsTest, AResetBringsEveryDefaultBackAndSavesIt) {
    // Changes three actions in two calls, since Jump also takes Up from Throttle; the loop below
    // would catch any of them left unreset.
    KeyBindings::choose(Action::Jump, 0, Key::Up);
    KeyBindings::choose(Action::Pause, 0, Key::P);
    KeyBindings::resetAll();
    // Action::Count is one past the last action, so it bounds the loop and an added action is
    // covered automatically.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        EXPECT_EQ(eng::Input::binding(a), eng::Input::defaultBinding(a)) << eng::actionName(a);
    }
    // The reset writes the defaults out as strings, so the earlier "P" does not return on the next
    // load.
    EXPECT_EQ(eng::SavedStore::getString("KeysPause"), "Escape,-");
}

struct SavedCase {
    const char* name;
    const char* saved;
    eng::KeyBinding expected;
};
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

// The base is already a Test, so only the parameter interface is mixed in; TestWithParam would
// bring in a second Test base.
class SavedKeys : public KeyBindingsTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedKeys, LoadIntoTheInputOrKeepTheDefault) {
    // Written after the fixture has opened the store and before load(), which is what moves the
    // saved keys into the input.
    eng::SavedStore::setString("KeysBrake", GetParam().saved);
    KeyBindings::load();
    EXPECT_EQ(eng::Input::binding(Action::Brake), GetParam().expected);
}

// Brake's defaults are Down and S. A value needs both slots separated by a comma: "B" alone is
// rejected, while "LeftCtrl,-" is a valid single key. A repeated key is no damage: it stays in the
// first slot and the second becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Table, SavedKeys,
    ::testing::Values(SavedCase{"TwoKeys", "B,Num2", {Key::B, Key::Num2}},
                      SavedCase{"OneKey", "LeftCtrl,-", {Key::LeftCtrl, Key::Count}},
                      SavedCase{"AnUnknownKeyKeepsTheDefault", "Banana,S", {Key::Down, Key::S}},
                      SavedCase{"NoCommaKeepsTheDefault", "B", {Key::Down, Key::S}},
                      SavedCase{"TheSameKeyTwiceIsOneKey", "B,B", {Key::B, Key::Count}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr
