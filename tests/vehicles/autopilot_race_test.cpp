// Whole races on the race scene with the computer rider: every game type runs to an outcome.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "../race/race_fixture.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/level_data.h"
#include "race/race_scene_state.h"
#include "scenes/gameplay_scene.h"
#include "scenes/theme_scenes.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace tr::testing {
namespace {

struct RaceCase {
    GameType gameType;
    int level;
    float seconds;  // comfortably more than the race can last
};

// The name leaves out seconds, so two rows with the same game type and level would share one name,
// and gtest needs unique names within a suite. The two Rally rows differ by level, 1 and 30.
std::string caseName(const RaceCase& c) {
    return "GameType" + case_names::number(c.gameType) + "Level" + case_names::number(c.level);
}
// gtest finds this by argument-dependent lookup when it prints a parameter, so it must stay in the
// namespace of RaceCase.
void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << caseName(c);
}

class AutopilotRaceTest : public ::testing::TestWithParam<RaceCase> {
  protected:
    void SetUp() override { test::prepareRaceWorld(true, true); }
    void TearDown() override { resetGameState(); }

    // Declared before the engine, so it is built first and destroyed last, and log capture spans
    // the engine's whole life.
    eng::ScopedLogCapture log;
    eng::Engine engine;
};

TEST_P(AutopilotRaceTest, RunsToAnOutcome) {
    const RaceCase& c = GetParam();
    // The case's choice goes into the saved store before the scene is loaded.
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(c.gameType));
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, c.level);
    eng::Scenes::load("GamePlay");
    engine.runFrames(2);  // the load, then the start steps that create the bike
    ASSERT_NE(GamePlay::player, nullptr);
    Player& bike = *GamePlay::player;
    float farthest = 0;
    // Counts 60 steps to a second, so a 200 second case gets at most 12000. Running out of steps
    // just ends the loop; the status check after it then fails.
    for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
        engine.step();
        ASSERT_NE(GamePlay::agent, nullptr);
        if (GamePlay::agent->raceStatus == RaceStatus::Over) break;
        // A running maximum, so a later drop in distance cannot lower it. The step that ends the
        // race breaks out before reaching here.
        farthest = std::max(farthest, bike.distance);
    }
    EXPECT_EQ(GamePlay::agent->raceStatus, RaceStatus::Over);
    EXPECT_NE(bike.reached, Outcome::Racing);
    EXPECT_GT(farthest, 1000) << "the rider rode";
    EXPECT_NE(bike.reached, Outcome::KnockedOut) << "no crash, no knock-out in a clean ride";
}

INSTANTIATE_TEST_SUITE_P(GameTypes, AutopilotRaceTest,
                         ::testing::Values(RaceCase{GameType::Rally, 1, 200},
                                           RaceCase{GameType::Rally, 30, 900},
                                           RaceCase{GameType::KnockOut, 5, 400},
                                           RaceCase{GameType::HP, 2, 500},
                                           RaceCase{GameType::SmashAndCrash, 3, 500}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::testing
