#pragma once
// A menu scene driven frame by frame: a fresh game state, store and scene registry, store
// values set before the scene loads, scripted input whose frames count from the next frame,
// and clicks on named objects.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "../support/scripted_pointer.h"
#include "menus/gui_events.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"
#include "scenes/registry.h"
#include "ui/menu_focus.h"

namespace tr::test {

class MenuScene : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
    }
    void TearDown() override { resetGameState(); }

    // Builds a scene and runs its first frame.
    void load(const std::string& scene) {
        engine.loadNow(scene);
        engine.step();
    }
    void frames(int n) { engine.runFrames(n); }
    void seconds(float s) { engine.runSeconds(s); }

    // Plays a script whose frame numbers count from the next frame (1 is the next frame).
    void play(const std::string& relative) { test_support::playFromNextFrame(engine, relative); }
    // Presses and lets go of a key, and runs the frames that takes.
    void key(const std::string& name) {
        play("1 press " + name + "\n2 release " + name + "\n");
        frames(3);
    }

    // An object of the running scene by name, hidden or not.
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = nullptr;
        for (const auto& root : engine.world().roots()) {
            if (obj || root->pendingDestroy()) continue;
            obj = root->name == name ? root.get() : root->findDeep(name);
        }
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    std::string centreOf(const std::string& name) { return test_support::middleOf(object(name)); }
    // Presses and releases the pointer on a button, and runs the frames that takes.
    void click(const std::string& name) { test_support::clickMiddleOf(engine, object(name)); }
    GUIEvents& events() {
        GUIEvents* e = object("MainMenu").getComponent<GUIEvents>();
        EXPECT_NE(e, nullptr);
        return *e;
    }
    std::string alertText() { return object("AlertMessage").getComponent<eng::Label>()->text; }
    float alertScale() { return object("LevelLockAlert").transform.localScale.x; }

    eng::ScopedLogCapture log;
    eng::Engine engine;
};

}  // namespace tr::test
