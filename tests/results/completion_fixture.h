#pragma once
// A race brought to its end on purpose: the player's outcome, position and time are set as the
// race rules would leave them, and the frames run until the completion screen has started.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "bridges/jc_bridge.h"
#include "platform/backend.h"
#include "race/race_scene_state.h"
#include "results/race_complete.h"

namespace tr::test {

// The race scene on a headless screen of a chosen size, with a count of interstitial requests.
class CompletionRace : public ::testing::Test {
  protected:
    static constexpr int MAX_START_FRAMES = 600;
    static constexpr int SHOW_FRAMES = 3;
    // How far past the line each early finisher is put, one behind the other.
    static constexpr float LEAD = 10;
    static constexpr float ONE_FRAME = 1.0f / 30;

    void SetUp() override {
        prepareRaceWorld(true, false);
        subscription = JCBridge::OnLaunchAdInterstitial.subscribe([this] { ++interstitials; });
    }
    void TearDown() override {
        JCBridge::OnLaunchAdInterstitial.unsubscribe(subscription);
        resetGameState();
        LevelData::reload();
    }

    void useScreen(int width, int height) {
        engine.reset();
        engine = std::make_unique<eng::Engine>(
            eng::EngineConfig{}, std::make_unique<eng::HeadlessBackend>(width, height));
    }
    // Loads the race and runs it until it is running.
    void startRace(GameType gameType, int level) {
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(gameType));
        eng::SavedStore::setInt(keys::SELECTED_LEVEL, level);
        eng::Scenes::load("GamePlay");
        engine->step();
        for (int i = 0; i < MAX_START_FRAMES && race().raceStatus != RaceStatus::Running; ++i)
            engine->step();
        ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    }
    // Ends the running race with the player's outcome. A finish at `rank` puts rank - 1 rivals
    // and then the player past the finish line, so each crosses it in that order as in a race;
    // the player's time is the race clock, set to `seconds` first (a frame's time on). Other
    // outcomes are set on the bike as its own rules would.
    void endRace(Outcome reached, int rank, float seconds) {
        if (reached == Outcome::Finished)
            crossLine(rank, seconds);
        else
            bike().reached = static_cast<Outcome>(reached);
        engine->runFrames(SHOW_FRAMES);
        ASSERT_EQ(race().raceStatus, RaceStatus::Over);
    }
    void crossLine(int rank, float seconds) {
        const float line = static_cast<float>(race().totalLaps * race().lapLength);
        std::vector<Vehicle*> rivals;
        for (auto* obj : race().opponentsParent->children())
            if (auto* v = obj->getComponent<Vehicle>()) rivals.push_back(v);
        ASSERT_GE(static_cast<int>(rivals.size()), rank - 1);
        for (int i = 0; i < rank - 1; ++i)
            rivals[static_cast<size_t>(i)]->distance = line + LEAD * static_cast<float>(rank - i);
        bike().distance = line + LEAD / 2;
        race().setUp({.gameTime = seconds});
        race().setRanks();
        engine->step();
        ASSERT_EQ(bike().reached, Outcome::Finished);
        ASSERT_NEAR(bike().timeTaken, seconds, ONE_FRAME) << "the clock moves on before the bike";
    }
    void finish(GameType gameType, int level, Outcome reached, int rank, float seconds = 70) {
        startRace(gameType, level);
        endRace(reached, rank, seconds);
    }

    GamePlay& race() { return *GamePlay::agent; }
    Player& bike() { return *GamePlay::player; }
    RaceComplete& screen() { return *RaceComplete::agent; }
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* obj = race().gameOverCanvas->findDeep(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    std::string text(const eng::Ref<eng::Label>& label) { return label ? label->text : "<none>"; }

    eng::ScopedLogCapture log;
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    int interstitials = 0;
    BridgeEvent::SubscriptionId subscription = BridgeEvent::NO_SUBSCRIPTION;
};

}  // namespace tr::test
