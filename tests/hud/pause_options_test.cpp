// The options over a paused race: the race stays paused behind them, its keys and level flow
// stay as the race began, Escape closes them and not the pause as well, and the race goes on
// once resumed.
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
    void clickInOptions(const std::string& name) {
        for (const auto& root : engine.world().roots())
            if (eng::GameObject* found = root->findDeep(name))
                return test_support::clickMiddleOf(engine, *found);
        ADD_FAILURE() << name;
    }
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
    EXPECT_FALSE(inOptions("Adverts"));
    const eng::KeyBinding jump = eng::Input::binding(eng::Action::Jump);
    clickInOptions("KeyJump1");
    play("1 press I\n2 release I\n");
    frames(3);
    EXPECT_EQ(eng::Input::binding(eng::Action::Jump), jump)
        << "the keys the race's replay starts with hold to its end";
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
