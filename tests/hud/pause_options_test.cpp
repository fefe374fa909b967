// The options over a paused race: the race stays paused behind them, Escape closes them and
// not the pause as well, and the race goes on once resumed.
#include <gtest/gtest.h>

#include "race_ui_fixture.h"
#include "scenes/options_scene.h"

namespace tr::test {
namespace {

class PauseOptionsTest : public RaceUi {
  protected:
    void SetUp() override {
        RaceUi::SetUp();
        registerOptionsScene();
    }
    void escape() {
        play("1 press Escape\n2 release Escape\n");
        frames(3);
    }
    // The options are a layer of their own, outside the race's interface.
    bool inOptions(const std::string& name) {
        for (const auto& root : engine.world().roots()) {
            if (root->pendingDestroy()) continue;
            const eng::GameObject* found = root->findDeep(name);
            if (found && found->activeInHierarchy()) return true;
        }
        return false;
    }
    bool optionsShown() { return inOptions("OptionsPanel"); }
};

TEST_F(PauseOptionsTest, TheOptionsOverAPausedRaceLeaveItPausedAndItGoesOnAfterwards) {
    startRace();
    click("PauseButton");
    ASSERT_EQ(race().isPaused, 1);
    click("PauseOptions");
    EXPECT_TRUE(optionsShown());
    EXPECT_FALSE(shown("PauseScreen"));
    EXPECT_EQ(eng::Scenes::current(), "GamePlay") << "the race was not left";
    EXPECT_FALSE(inOptions("LevelFlow")) << "a race under way keeps its level flow";
    const float gameTime = race().gameTime;
    seconds(1);
    EXPECT_EQ(race().gameTime, gameTime);
    EXPECT_EQ(race().isPaused, 1);

    escape();
    EXPECT_FALSE(optionsShown());
    EXPECT_TRUE(shown("PauseScreen"));
    EXPECT_EQ(race().isPaused, 1) << "the Escape that closed the options did not resume";
    seconds(1);
    EXPECT_EQ(race().gameTime, gameTime);

    click("Resume");
    EXPECT_EQ(race().isPaused, 0);
    seconds(1);
    EXPECT_GT(race().gameTime, gameTime);
}

}  // namespace
}  // namespace tr::test
