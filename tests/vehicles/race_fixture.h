#pragma once
// A minimal race for the vehicle tests: a race manager that never wakes (so only its fields
// are used), a lap arch, and helpers to put a bike or other road actors on the road.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race/race_scene_state.h"
#include "race/sound_base.h"
#include "vehicles/animation_handling.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr::testing {

class RaceFixture : public ::testing::Test {
  public:
    static constexpr int LAP_LENGTH = 10000;
    static constexpr int TOTAL_LAPS = 2;
    static constexpr float FULL_TANK = 105;

  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        resetStatics();
        eng::GameObject& camera = eng::createObject("RaceCamera");
        camera.setActive(false);
        race = &camera.addComponent<GamePlay>();
        GamePlay::agent = race;
        race->setUp({.gameType = GameType::Rally,
                     .raceStatus = RaceStatus::Waiting,
                     .totalLaps = TOTAL_LAPS,
                     .lapLength = LAP_LENGTH,
                     .nextLapEnd = LAP_LENGTH,
                     .fuel = FULL_TANK,
                     .health = Player::FULL_HEALTH});
        race->minX = -20;
        race->maxX = 20;
        arch = &eng::createObject("LapArch");
        arch->transform.localPosition = eng::Vec3(0, 0, 300);
        race->lapArch = arch;
    }

    void TearDown() override {
        GamePlay::agent = nullptr;
        GamePlay::player = nullptr;
        resetStatics();
    }

    static void resetStatics() { resetGameState(); }

    // Saves the game type and makes it the race's.
    void setGameType(GameType gameType) {
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
        race->setUp({.gameType = gameType});
    }

    using BikeSetup = std::function<void(Player&, eng::GameObject&)>;

    // Builds a bike at the origin and runs its first frame with the race still waiting, so
    // its creation and start steps are done. `setup` fills template fields before creation.
    Player& spawnBike(const BikeSetup& setup = {}) {
        eng::Template tpl("Bike", [&](eng::GameObject& root) {
            auto& bodyObj = eng::createObject("Body", &root);
            auto& bodyRenderer = bodyObj.addComponent<eng::MeshRenderer>();
            bodyRenderer.material = eng::makeMaterial("body", eng::Color::white());
            auto& bike = root.addComponent<Player>();
            bike.body = bodyObj;
            if (setup) setup(bike, root);
        });
        eng::GameObject& obj = tpl.instantiate();
        Player* bike = obj.getComponent<Player>();
        const RaceStatus status = race->raceStatus;
        race->setUp({.raceStatus = RaceStatus::Waiting});
        engine.step();
        race->setUp({.raceStatus = status});
        return *bike;
    }

    // Runs `frames` frames of the race.
    void run(int frames) { engine.runFrames(frames); }

    eng::Engine engine;
    GamePlay* race = nullptr;
    eng::GameObject* arch = nullptr;
};

}  // namespace tr::testing
