#pragma once
// The level screens driven frame by frame: the menu scene fixture with the level data read
// afresh, a load that runs its creation and start frames, and the level ranks set up as the
// main menu's first run leaves them.
#include <gtest/gtest.h>

#include <string>

#include "menu_scene_fixture.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/level_data.h"

namespace tr::test {

class LevelScreenScene : public MenuScene {
  protected:
    void SetUp() override {
        MenuScene::SetUp();
        LevelData::reload();
    }

    // Loads the scene and runs its creation and start frames.
    void load(const std::string& scene) {
        eng::Scenes::load(scene);
        engine.step();
        engine.step();
    }
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = eng::findObject(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    static std::string centreOf(const eng::GameObject& obj) {
        const eng::Rect r = eng::rectOf(const_cast<eng::GameObject&>(obj)).screenRect();
        return std::to_string(r.x + r.w / 2) + " " + std::to_string(r.y + r.h / 2);
    }
    // Presses and releases the pointer on an object, and runs the frames that takes.
    void click(const eng::GameObject& obj) {
        play("1 pointer down " + centreOf(obj) + "\n2 pointer up\n");
        frames(3);
    }
    void click(const std::string& name) { click(object(name)); }
    static void setLevelRank(int level, int rank) {
        eng::SavedStore::setInt(levelKey(keys::LEVEL_RANK_SELECTION, level), rank);
    }
    // Levels 1 … open are open (rank 0), the rest locked, as after the main menu's set-up.
    static void openUpTo(int open) {
        for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
            setLevelRank(n, n <= open ? SELECTION_RANK_UNLOCKED : SELECTION_RANK_LOCKED);
    }
};

}  // namespace tr::test
