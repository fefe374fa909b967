#pragma once
// A menu scene driven frame by frame: fresh store and every scene registered, store values set
// before the scene loads, clicks on named objects through scripted pointer input.
#include <gtest/gtest.h>

#include <string>

#include "../support/scripted_pointer.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/level_data.h"
#include "scenes/registry.h"

namespace tr::test {

class MenuScene : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        LevelData::reload();
    }

    // Loads the scene and runs its creation and start frames.
    void load(const std::string& scene) {
        eng::Scenes::load(scene);
        engine.step();
        engine.step();
    }
    void frames(int n) { engine.runFrames(n); }
    void seconds(float s) { engine.runSeconds(s); }

    // Plays a script whose frame numbers count from the next frame (1 is the next frame).
    void play(const std::string& relative) { test_support::playFromNextFrame(engine, relative); }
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

    eng::ScopedLogCapture log;
    eng::Engine engine;
};

}  // namespace tr::test
