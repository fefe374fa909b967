// The board flow end to end on the real scenes, with the autopilot riding and pressing: a
// podium, the results sequence counting exactly the race's score into the balance, then the
// board's unlock animation and the next level's start.
#include <gtest/gtest.h>

#include <algorithm>

#include "../race/race_fixture.h"
#include "menus/level_board.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "results/race_completed_stats.h"
#include "scenes/level_board_scene.h"
#include "ui/menu_focus.h"
#include "vehicles/player.h"

namespace tr::testing {
namespace {

// Plays one long scenario in which each wait starts from the state the last one ended in, so the
// order of the steps matters. The race's figures are read as soon as it is over, and the score
// expected from them is compared with what the results sequence later shows and saves. Progress is
// followed through the static agents, the current scene's name, the saved store and the captured
// log. The limits count engine steps, so a stalled screen fails the test instead of hanging it.
constexpr int RACE_FRAME_LIMIT = 60 * 240;
constexpr int SCREEN_FRAME_LIMIT = 60 * 30;

class BoardFlowTest : public ::testing::Test {
  protected:
    // The flow, game type and level are stored before the test body loads the race scene. The
    // balance starts at 7, not 0, so that adding the score can be told from overwriting the
    // balance.
    void SetUp() override {
        test::prepareRaceWorld(true, true);
        registerLevelScreenScene();
        MenuFocus::autopilot = true;
        chooseLevelFlow(LevelFlow::Board);
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
        eng::SavedStore::setInt(keys::SELECTED_LEVEL, 1);
        eng::SavedStore::setInt(keys::TOTAL_COINS, 7);
    }
    // Both switches are static and would outlast the fixture, leaving the autopilot on for later
    // tests.
    void TearDown() override {
        Autopilot::enabled = false;
        MenuFocus::autopilot = false;
    }

    // Steps until `done` holds; false when the limit passes first.
    template <class Done>
    bool runUntil(Done done, int limit) {
        // The condition is tested before each step, so one that already holds costs no frame; the
        // check after the loop still counts the result of the last step.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.step();
        }
        return done();
    }

    // Declared before the engine, so it is built first and destroyed last, and captures what the
    // engine logs in between.
    eng::ScopedLogCapture log;
    eng::Engine engine;
};

TEST_F(BoardFlowTest, APodiumCountsItsScoreIntoTheBalanceAndTheBoardOpensTheNextLevel) {
    eng::Scenes::load("GamePlay");
    engine.runFrames(2);
    ASSERT_TRUE(
        runUntil([] { return GamePlay::agent && GamePlay::agent->raceStatus == RaceStatus::Over; },
                 RACE_FRAME_LIMIT));
    const GamePlay& race = *GamePlay::agent;
    const int position = GamePlay::player->rank;
    ASSERT_GE(position, 1);
    ASSERT_LE(position, 3) << "the autopilot is expected on the podium of level 1";
    // The rank and the unlock are written as the layer shows, before any animation, and the
    // race's end asks for its interstitial as the completion screen's does.
    const auto requests = [this] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
            return l.find("LaunchAdInterstitial") != std::string::npos;
        });
    };
    // Exactly one step lies between the two counts, so a missing request and a doubled one both
    // fail.
    const auto before = requests();
    engine.step();
    EXPECT_EQ(requests(), before + 1);
    EXPECT_EQ(eng::SavedStore::getInt("LevelRank1"), position);
    EXPECT_EQ(eng::SavedStore::getInt("LevelRank2"), BOARD_RANK_UNLOCKED);
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 2);
    // The board's keys have no underscore; the spelling with one must stay unwritten in this flow.
    EXPECT_FALSE(eng::SavedStore::hasKey("LevelRank_1"));
    const int fuelPoints = static_cast<int>(race.fuel) / 10;
    // Places 1 to 3 give 30, 20 and 10, which holds only because the podium was asserted above. A
    // win with 12 coins and 57.9 fuel would make 30 + 12 + 5 = 47 and a balance of 54.
    const int expected = (40 - 10 * position) + race.coinsCollected + fuelPoints;

    // Latched over every frame from the medal stage on, since a sound heard only briefly would be
    // missed by a single check at the end.
    bool engineHeard = false;
    ASSERT_TRUE(runUntil(
        [&] {
            RaceCompletedStats* stats = RaceCompletedStats::agent;
            if (stats && stats->animationFlag >= RaceCompletedStats::STAGE_BADGE &&
                GamePlay::player && GamePlay::player->carSound &&
                GamePlay::player->carSound->isPlaying())
                engineHeard = true;
            return stats && stats->animationFlag == RaceCompletedStats::STAGE_DONE;
        },
        SCREEN_FRAME_LIMIT));
    EXPECT_FALSE(engineHeard);
    EXPECT_TRUE(log.contains("Autopilot presses \"Next\""));
    EXPECT_EQ(RaceCompletedStats::agent->finalScore, expected);
    EXPECT_EQ(eng::SavedStore::getInt(keys::TOTAL_COINS), 7 + expected);
    EXPECT_EQ(eng::SavedStore::getInt("FinalScore1"), expected);
    EXPECT_GE(eng::SavedStore::getInt("MaximumScore1"), expected);

    ASSERT_TRUE(
        runUntil([] { return eng::Scenes::current() == "LevelSelection"; }, SCREEN_FRAME_LIMIT));
    // The scene can be current before its manager exists, hence the null test. This wait has to
    // come before the one for the race scene, which replaces the board.
    ASSERT_TRUE(
        runUntil([] { return LevelsManager::agent && LevelsManager::agent->animationFlag == 1; },
                 SCREEN_FRAME_LIMIT));
    ASSERT_TRUE(runUntil([] { return eng::Scenes::current() == "GamePlay"; }, SCREEN_FRAME_LIMIT));
    // Held 2 right after the race; it must be cleared by the time level 2 starts.
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 0);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 2);
    EXPECT_TRUE(log.contains("Autopilot presses \"Level2\""));
}

}  // namespace
}  // namespace tr::testing
