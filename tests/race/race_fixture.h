#pragma once
// A race scene driven frame by frame: fresh engine and store, the race and theme scenes
// registered, store values set before the scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/race_scene_state.h"
#include "scenes/gameplay_scene.h"
#include "scenes/theme_scenes.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr::test {

// A fresh store and scene registry with the race and theme scenes, the level data reloaded,
// the help cards' don't-show flags and the computer rider as asked.
inline void prepareRaceWorld(bool helpCardsDismissed, bool autopilot) {
    resetGameState();
    eng::SavedStore::deleteAll();
    eng::Scenes::clearRegistry();
    registerGamePlayScene();
    registerThemeScenes();
    LevelData::reload();
    GamePlay::dontShowPoliceChaseAlert = helpCardsDismissed ? 1 : 0;
    GamePlay::dontShowSmashAlert = helpCardsDismissed ? 1 : 0;
    Autopilot::enabled = autopilot;
}

class RaceScene : public ::testing::Test {
  protected:
    void SetUp() override { prepareRaceWorld(false, false); }
    void TearDown() override {
        resetGameState();
        LevelData::reload();
    }

    // Loads "GamePlay" with the given saved values and runs the creation frame.
    void loadRace(GameType gameType, int level) {
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
        eng::SavedStore::setInt(keys::SELECTED_LEVEL, level);
        eng::Scenes::load("GamePlay");
        engine.step();
    }
    void frames(int n) { engine.runFrames(n); }
    void seconds(float s) { engine.runSeconds(s); }
    // The window takes a new size on the next frame, as a player's resize or turn does.
    void resize(int width, int height) {
        auto script = std::make_shared<eng::InputScript>();
        std::string error;
        const std::string line = std::to_string(eng::Time::frameCount + 1) + " screen " +
                                 std::to_string(width) + " " + std::to_string(height) + "\n";
        ASSERT_TRUE(script->parse(line, error)) << error;
        engine.setInputScript(script);
    }
    GamePlay& race() { return *GamePlay::agent; }
    Player& bike() { return *GamePlay::player; }
    int lineIndex(const std::string& text) const {
        const auto& lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    eng::ScopedLogCapture log;
    eng::Engine engine;
};

}  // namespace tr::test
