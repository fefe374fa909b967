// A menu scene starts from a fresh menu-scene state, so what one screen left behind (the level
// it centred on, a rewarded video asked for and never granted) never reaches the next, while
// the run state (the main menu's unlock thresholds) carries on into later screens.
#include "ui/menu_scene_state.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/button_responder_level.h"
#include "menus/gui_events.h"
#include "menus/level_selection.h"

namespace tr::test {
namespace {

class MenuSceneStateTest : public LevelScreenScene {
  protected:
    int smashMode() { return eng::SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH); }
};

TEST_F(MenuSceneStateTest, ALevelScreenLoadedAgainForgetsWhatTheScreenBeforeLeft) {
    eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, 7);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::KnockOut));
    load("LevelSelection");
    ASSERT_EQ(LevelSelection::focusedLevel, 7);
    // A video asked for, and the screen left before it was granted.
    ButtonResponderLevel::awaitingReward = 4;

    // With no lap race level open nothing counts towards the smash mode, whatever the screen
    // before centred on.
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    openUpTo(0);
    eng::SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_LOCKED);
    load("LevelSelection");
    EXPECT_EQ(smashMode(), MODE_LOCKED) << "the level the screen before centred on counted as open";
    EXPECT_EQ(ButtonResponderLevel::awaitingReward, 0);
}

TEST_F(MenuSceneStateTest, TheMainMenusUnlockThresholdsCarryIntoTheLevelSelection) {
    load("MainMenu");
    // The main menu asks three open lap race levels beyond the first, not the usual five.
    GUIEvents::_smashNCrashToUnlock = 3;
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_LOCKED);
    openUpTo(4);
    load("LevelSelection");
    EXPECT_EQ(smashMode(), MODE_UNLOCK_PENDING);
}

}  // namespace
}  // namespace tr::test
