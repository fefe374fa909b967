// The options screen: each change saved and applied at once and held into the next scene, the
// screen over the main menu closed by Escape without the menu also answering, and a key row
// that waits for the next key (bound, taken from another action, refused, cancelled, reset).
#include "menus/options_screen.h"

#include <gtest/gtest.h>

#include "adverts/adverts_mode.h"
#include "menu_scene_fixture.h"
#include "menus/bound_button.h"
#include "platform/audio_mix.h"
#include "progress/key_bindings.h"
#include "progress/level_flow.h"
#include "progress/settings.h"

namespace tr::test {
namespace {

using eng::Action;
using eng::Key;

// Adds to MenuScene what these tests share: default settings and keys around each test, the text
// of a named label, a finger tap, and a check for an object that may be missing. A test that loads
// "Options" gets the screen as a scene of its own; one that loads "MainMenu" and presses its
// Options button gets it laid over the menu.
class OptionsScreenTest : public MenuScene {
  protected:
    void SetUp() override {
        MenuScene::SetUp();
        // The current settings and the key bindings are static, so they outlive the engine of one
        // test and have to be put back by hand.
        Settings::current() = Settings{};
        eng::Input::resetBindings();
    }
    void TearDown() override {
        // Done at the end as well, so that a test of another suite in the same process does not
        // inherit changed volumes or keys.
        Settings::current() = Settings{};
        eng::Input::resetBindings();
        MenuScene::TearDown();
    }
    // The named object must carry the Label itself. A button's value sits on a child, which is why
    // the tests read that one through getComponentInChildren.
    std::string text(const std::string& name) {
        return object(name).getComponent<eng::Label>()->text;
    }
    // A finger on a button, as a phone reads it.
    void tap(const std::string& name) {
        const std::string at = centreOf(name);
        // Mobile input is switched on one frame before finger 3 comes down, the finger rests
        // through frame 3 and lifts in frame 4, and the five frames run below reach one past that.
        // The script does not switch mobile input off again.
        play("1 mobile 1\n2 touch begin 3 " + at + "\n4 touch end 3\n");
        frames(5);
    }
    // Whether an object of that name is in the running scene (and not on its way out).
    bool exists(const std::string& name) {
        // object() fails the test when nothing is found, so absence needs this separate search. A
        // root waiting to be destroyed is skipped, or an overlay that has just been closed would
        // still count as open.
        for (const auto& root : engine.world().roots()) {
            if (root->pendingDestroy()) continue;
            if (root->name == name || root->findDeep(name)) return true;
        }
        return false;
    }
};

TEST_F(OptionsScreenTest, ChangesAreSavedAppliedAtOnceAndHeldIntoTheNextScene) {
    load("Options");
    // Volumes start at 100 and move by 10 a click, so two clicks leave the music at 80 and one
    // leaves the effects at 90.
    click("MusicDown");
    click("MusicDown");
    click("EffectsDown");
    click("FrameCap");
    click("Screen");
    EXPECT_EQ(text("MusicValue"), "80 %");
    EXPECT_EQ(text("FrameCapLabel"), "Frame cap");
    // The row's name is a label of its own, FrameCapLabel, while the value is the caption inside
    // the FrameCap button.
    EXPECT_EQ(object("FrameCap").getComponentInChildren<eng::Label>()->text, "120");
    EXPECT_EQ(eng::SavedStore::getInt(keys::MUSIC_VOLUME), 80);
    EXPECT_EQ(eng::SavedStore::getInt(keys::EFFECTS_VOLUME), 90);
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRAME_CAP), 120);
    EXPECT_EQ(eng::SavedStore::getInt(keys::FULL_SCREEN), 1);
    EXPECT_EQ(engine.backend().frameCap(), 120);
    EXPECT_TRUE(engine.backend().fullscreen());

    // The bus volume is remembered and compared after the scene change rather than worked out from
    // the 80, so the test does not depend on how a percentage becomes a bus volume.
    const float music = eng::AudioMix::bus(eng::AudioBus::Music).volume;
    load("MainMenu");
    EXPECT_EQ(engine.backend().frameCap(), 120);
    EXPECT_TRUE(engine.backend().fullscreen());
    EXPECT_FLOAT_EQ(eng::AudioMix::bus(eng::AudioBus::Music).volume, music)
        << "the menu's sound bank keeps the player's volume";
    // A separately loaded Settings stands for the next start of the game: the values have to come
    // back without help from Settings::current().
    const Settings restarted = Settings::load();
    EXPECT_EQ(restarted.musicVolume, 80);
    EXPECT_EQ(restarted.frameCap, 120);
    EXPECT_TRUE(restarted.fullScreen);
}

TEST_F(OptionsScreenTest, VolumesStopAtSilenceAndAtFull) {
    load("Options");
    click("MusicUp");
    EXPECT_EQ(text("MusicValue"), "100 %");
    // Ten clicks bring 100 down to 0, and the last two check that the value stays there instead of
    // going negative.
    for (int i = 0; i < 12; ++i) click("EffectsDown");
    EXPECT_EQ(text("EffectsValue"), "0 %");
    EXPECT_EQ(eng::AudioMix::bus(eng::AudioBus::Effects).volume, 0);
}

TEST_F(OptionsScreenTest, APhoneGetsTheTiltRowAndADesktopDoesNot) {
    load("MainMenu");
    click("Options");
    // The click came from the pointer with mobile input off, so the screen is built without the
    // tilt row. It is closed and opened again by touch because the row depends on how the device
    // reads at that time.
    EXPECT_FALSE(exists("TiltValue"));
    key("Escape");
    tap("Options");
    ASSERT_TRUE(exists("TiltValue"));
    tap("TiltUp");
    EXPECT_EQ(text("TiltValue"), "110 %");
    EXPECT_EQ(eng::SavedStore::getInt(keys::TILT_SENSITIVITY), 110);
    EXPECT_FLOAT_EQ(Settings::current().tiltScale(), 1.1f);
    // From 110, six taps of 10 reach the lower limit of 50; the other fourteen must change
    // nothing.
    for (int i = 0; i < 20; ++i) tap("TiltDown");
    EXPECT_EQ(text("TiltValue"), "50 %");
}

TEST_F(OptionsScreenTest, TheLevelFlowRowSwitchesTheSavedFlowBothWays) {
    load("Options");
    EXPECT_EQ(object("LevelFlow").getComponentInChildren<eng::Label>()->text, "Level selection");
    click("LevelFlow");
    // The switch is checked in three places, the flow the game reads, the stored string and the
    // caption, since any of them could lag behind the others.
    EXPECT_EQ(levelFlow(), LevelFlow::Board);
    EXPECT_EQ(eng::SavedStore::getString(keys::LEVEL_FLOW), LEVEL_FLOW_BOARD);
    EXPECT_EQ(object("LevelFlow").getComponentInChildren<eng::Label>()->text, "Level board");
    click("LevelFlow");
    EXPECT_EQ(levelFlow(), LevelFlow::Selection);
}

TEST_F(OptionsScreenTest, TheAutoThrottleRowIsOffAtFirstAndSavedWhenSwitched) {
    load("Options");
    EXPECT_EQ(object("AutoThrottle").getComponentInChildren<eng::Label>()->text, "Off");
    click("AutoThrottle");
    EXPECT_EQ(eng::SavedStore::getInt(keys::AUTO_THROTTLE), 1);
    EXPECT_TRUE(Settings::savedAutoThrottle());
    EXPECT_EQ(object("AutoThrottle").getComponentInChildren<eng::Label>()->text, "On");
    click("AutoThrottle");
    EXPECT_EQ(eng::SavedStore::getInt(keys::AUTO_THROTTLE), 0);
}

TEST_F(OptionsScreenTest, TheAdvertsRowSavesTheSettingForTheNextStart) {
    load("Options");
    EXPECT_EQ(object("Adverts").getComponentInChildren<eng::Label>()->text, "On");
    click("Adverts");
    // The stored key has the opposite sense to the caption: 1 means adverts are off, while the
    // button then shows "Off".
    EXPECT_EQ(eng::SavedStore::getInt(ADVERTS_OFF_KEY), 1);
    EXPECT_EQ(object("Adverts").getComponentInChildren<eng::Label>()->text, "Off");
    EXPECT_EQ(text("OptionsStatus"), "Adverts off from the next start");
    // The saved setting overrides the mode asked for: House resolves to Off while the key is 1,
    // and to House again once the row is switched back.
    EXPECT_EQ(resolveAdvertsMode(AdvertsMode::House), AdvertsMode::Off);
    click("Adverts");
    EXPECT_EQ(resolveAdvertsMode(AdvertsMode::House), AdvertsMode::House);
}

TEST_F(OptionsScreenTest, OverTheMainMenuEscapeClosesOnlyTheOptions) {
    load("MainMenu");
    click("Options");
    ASSERT_TRUE(exists("OptionsPanel"));
    key("Escape");
    EXPECT_FALSE(exists("OptionsPanel"));
    // The screen lies over the menu without replacing the scene, so the current scene stays
    // "MainMenu" throughout.
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
    EXPECT_FALSE(shown("QuitPanel")) << "the main menu did not take the same Escape";
    // A second, separate press must reach the menu. Without this check, a menu left deaf after the
    // options close would pass the test.
    key("Escape");
    EXPECT_TRUE(shown("QuitPanel")) << "the main menu answers the keys again";
}

TEST_F(OptionsScreenTest, AKeyRowBindsTheNextKeyPressed) {
    load("Options");
    click("KeyJump1");
    EXPECT_TRUE(shown("KeyPrompt"));
    key("I");
    EXPECT_FALSE(shown("KeyPrompt"));
    EXPECT_EQ(eng::Input::binding(Action::Jump).primary, Key::I);
    // A binding is stored as its primary and secondary key with a comma between, and "-" stands
    // for an empty slot.
    EXPECT_EQ(eng::SavedStore::getString(KeyBindings::storeKey(Action::Jump)), "I,-");
    EXPECT_EQ(text("KeyJump1Label"), "I");
    EXPECT_EQ(text("OptionsStatus"), "Jump: I");
}

// The prompt names the action that waits and how to cancel, and never blinks away.
TEST_F(OptionsScreenTest, TheKeyPromptSaysWhatWaitsAndStaysReadable) {
    load("Options");
    click("KeyJump2");
    const eng::GameObject& prompt = object("KeyPromptText");
    // Each of the 120 frames is checked, as a blink could fall between two wider samples. Hiding
    // the object, disabling the label and fading its colour are tested apart because each alone
    // would make the text unreadable.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_TRUE(prompt.activeInHierarchy()) << "frame " << i;
        ASSERT_TRUE(prompt.getComponent<eng::Label>()->enabled) << "frame " << i;
        ASSERT_EQ(prompt.getComponent<eng::Label>()->color.a, 1) << "frame " << i;
    }
    EXPECT_EQ(text("KeyPromptText"), "Press the second key for Jump\n(Esc cancels)");
}

TEST_F(OptionsScreenTest, AKeyTakenFromAnotherActionSaysSo) {
    load("Options");
    click("KeyJump2");
    key("Up");
    EXPECT_EQ(eng::Input::binding(Action::Jump).secondary, Key::Up);
    // Up was the second key of Throttle, so taking it leaves W as primary and Key::Count, the mark
    // of an empty slot, as secondary. A key is moved, not shared between the two actions.
    EXPECT_EQ(eng::Input::binding(Action::Throttle), (eng::KeyBinding{Key::W, Key::Count}));
    EXPECT_EQ(text("OptionsStatus"), "Up moved from Throttle to Jump");
    EXPECT_EQ(text("KeyThrottle1Label"), "W");
    EXPECT_EQ(text("KeyThrottle2Label"), "-");
}

TEST_F(OptionsScreenTest, EscapeCancelsTheWaitAndLeavesTheOptionsOpen) {
    load("Options");
    click("KeyNitro1");
    key("Escape");
    EXPECT_FALSE(shown("KeyPrompt"));
    // Here the options are the scene itself, so an Escape that went past the prompt could leave
    // the screen. Both the panel and the scene name must be unchanged.
    EXPECT_TRUE(shown("OptionsPanel"));
    EXPECT_EQ(eng::Scenes::current(), "Options");
    EXPECT_EQ(eng::Input::binding(Action::Nitro), eng::Input::defaultBinding(Action::Nitro));
    EXPECT_EQ(text("OptionsStatus"), "No key changed");
}

TEST_F(OptionsScreenTest, AMenuKeyIsRefusedAndTheRowGoesOnWaiting) {
    load("Options");
    click("KeyLivery1");
    key("Return");
    EXPECT_TRUE(shown("KeyPrompt"));
    EXPECT_NE(text("KeyPromptText").find("kept for the menus"), std::string::npos);
    // The row is not clicked again: the refused key must leave the same wait running, so V goes to
    // Livery.
    key("V");
    EXPECT_EQ(eng::Input::binding(Action::Livery).primary, Key::V);
}

TEST_F(OptionsScreenTest, TheKeyThatPressesARowIsNotTakenAsItsKey) {
    load("Options");
    MenuFocus* focus = object("OptionsCanvasArea").getComponent<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    // The row is focused and pressed by key because a pointer click involves no key that could be
    // taken by mistake. Had the same Space been captured, the prompt would be gone and Brake would
    // hold Space.
    focus->focus(*object("KeyBrake1").getComponent<BoundButton>());
    key("Space");  // presses the focused row, as Enter does, and is a key an action may take
    EXPECT_TRUE(shown("KeyPrompt"));
    EXPECT_EQ(eng::Input::binding(Action::Brake), eng::Input::defaultBinding(Action::Brake));
}

TEST_F(OptionsScreenTest, DefaultKeysBringsEveryKeyBack) {
    load("Options");
    click("KeyJump1");
    key("I");
    click("KeyPause1");
    key("P");
    click("ResetKeys");
    // Goes through the whole enum, with Action::Count as its end, so actions the test did not
    // touch are checked too.
    for (int i = 0; i < static_cast<int>(Action::Count); ++i) {
        const auto a = static_cast<Action>(i);
        EXPECT_EQ(eng::Input::binding(a), eng::Input::defaultBinding(a)) << eng::actionName(a);
    }
    EXPECT_EQ(text("KeyJump1Label"), "Space");
    // The reset has to reach the store as well as the live bindings, or the P saved for Pause
    // would come back on the next load.
    EXPECT_EQ(eng::SavedStore::getString(KeyBindings::storeKey(Action::Pause)), "Escape,-");
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// The status line speaks of the row clicked last: a note left by Default keys gives way to the
// setting changed after it, and a row that says what it did keeps its own note.
TEST_F(OptionsScreenTest, TheStatusLineDescribesTheRowClickedLast) {
    load("Options");
    // Reads the caption inside a button at the moment of the call, so it gives the value after the
    // latest click.
    const auto valueOf = [this](const std::string& button) {
        return object(button).getComponentInChildren<eng::Label>()->text;
    };
    struct Step {
        const char* button;
        // Empty: the row's name and the value its button shows now.
        std::string status;
    };
    // The order matters: ResetKeys leaves a note that Screen must replace, and each later row must
    // replace the one before. From the defaults, one MusicDown gives 90 %, while EffectsUp stays
    // at its limit of 100 %.
    const Step steps[] = {
        {"ResetKeys", "Every key and button back to its default"},
        {"Screen", ""},
        {"MusicDown", "Music: 90 %"},
        {"FrameCap", "Frame cap: 120"},
        {"Adverts", "Adverts off from the next start"},
        {"EffectsUp", "Effects: 100 %"},
    };
    for (const Step& step : steps) {
        click(step.button);
        // Built after the click, because the status must name the new value, not the one the
        // button showed before.
        const std::string want = step.status.empty()
                                     ? std::string(step.button) + ": " + valueOf(step.button)
                                     : step.status;
        EXPECT_EQ(text("OptionsStatus"), want) << "after " << step.button;
    }
}

}  // namespace
}  // namespace tr::test
