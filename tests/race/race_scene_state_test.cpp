// A race scene starts from a fresh race-scene state, so what one race left behind (the rivals'
// shared counters, a crash the alert never cleared, a screen's hook) never reaches the next,
// while the run state (the help cards put away, the computer rider) carries on.
#include "race/race_scene_state.h"

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/race_screens.h"
#include "race_fixture.h"
#include "vehicles/player.h"

namespace tr::test {
namespace {

struct SceneCounters {
    int ridersStarted;
    int policeLiveries;
    unsigned liveriesWorn;
    bool operator==(const SceneCounters&) const = default;
};

SceneCounters counters() {
    const RaceSceneState& s = RaceSceneState::current;
    return {s.ridersStarted, s.policeLiveriesHandedOut, s.liveriesWorn};
}

TEST_F(RaceScene, ARaceLoadedAgainStartsFromAFreshRaceSceneState) {
    GamePlay::dontShowPoliceChaseAlert = 1;
    loadRace(GameType::Rally, 1);
    seconds(2);
    const SceneCounters first = counters();
    ASSERT_GT(first.ridersStarted, 0) << "no rider stood up";
    ASSERT_NE(first.liveriesWorn, 0u) << "no livery was handed out";
    // What a race might leave behind when it is left half way.
    Player::sideHitFlag = SideHit::Right;
    RaceScreens::crashesShown = 2;
    bool oldHookHeard = false;
    RaceScreens::engineSilenced = [&oldHookHeard] { return oldHookHeard = true; };

    eng::Scenes::load("GamePlay");
    engine.step();
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
    EXPECT_EQ(RaceScreens::crashesShown, 0);
    RaceScreens::silentEngine();
    EXPECT_FALSE(oldHookHeard) << "a hook of the last race's screens answered";
    seconds(2);
    EXPECT_EQ(counters(), first) << "the second race's riders and liveries count on from the first";
    EXPECT_EQ(GamePlay::dontShowPoliceChaseAlert, 1) << "the run state lives through scene loads";
}

}  // namespace
}  // namespace tr::test
