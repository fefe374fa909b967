// The navigation button of the menu and result screens: each number's scene, the music it
// starts or leaves alone, the restart with sound, the Next hand-over and the buttons that
// wait for the level screen's unlock animation or the results sequence's count.
#include "menus/button_responder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../case_names.h"
#include "menus/level_selection.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "race/sound_base.h"
#include "results/race_completed_stats.h"
#include "scenes/registry.h"
#include "scenes/scene_kit.h"

namespace tr {
namespace {

// Builds a small scene with the sound bank and one button for each number, activates buttons from
// code and checks the scene, the music and the number of builds that follow. SetUp registers the
// game's scenes beside this one, so a click can really load its target. Tests that need a results
// sequence or a level screen point the static agents at local objects and set only the animation
// flag. Those pointers must be cleared before the objects go out of scope.
constexpr char TEST_SCENE[] = "ButtonResponderTest";
// 0 stands for any number without an action.
constexpr std::array<int, 7> NUMBERS = {0,
                                        ButtonResponder::NEXT,
                                        ButtonResponder::HOME,
                                        ButtonResponder::RESTART,
                                        ButtonResponder::LEVELS_WITH_MENU_MUSIC,
                                        ButtonResponder::LEVELS,
                                        ButtonResponder::WATCH_REPLAY};

// A restart loads the scene that is already current, so its name cannot show that anything
// happened; this count can. It is 1 after SetUp and 2 after one restart.
int g_builds = 0;

std::string buttonName(int number) {
    return "Button" + std::to_string(number);
}

// A screen with the sound bank and one button of each number.
void buildTestScene() {
    ++g_builds;
    createSoundBase();
    eng::GameObject& ui = scenes::canvas("Canvas", 0);
    for (int number : NUMBERS) {
        // The number also sets the height: plates 50 high at steps of 60 stay apart, with number 2
        // at 120.
        eng::GameObject& plate =
            scenes::uiImage(ui, buttonName(number), eng::Color::white(), scenes::MIDDLE,
                            eng::Vec2(0, static_cast<float>(number) * 60), eng::Vec2(100, 50))
                .gameObject();
        plate.addComponent<ButtonResponder>().buttonNumber = number;
    }
}

class NavigationButton : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        // The registry is static, so it is emptied first to start each test from the same set of
        // scenes.
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        eng::Scenes::registerScene(TEST_SCENE, buildTestScene);
        // Reset before the load below, so that the first build counts as 1.
        g_builds = 0;
        engine.loadNow(TEST_SCENE);
        engine.runFrames(2);
    }
    // Clears both agents even when a test ends early, since they may point at objects local to
    // that test.
    void TearDown() override {
        RaceCompletedStats::agent = nullptr;
        LevelSelection::agent = nullptr;
    }
    // Call this only while a scene with that button is loaded, because the result of the search is
    // dereferenced at once.
    static ButtonResponder& button(int number) {
        return *eng::findObject(buttonName(number))->getComponent<ButtonResponder>();
    }
    // Fetched anew at each call, because a restart builds the scene and its sound bank again.
    static eng::AudioSource& source() { return *SoundBase::Instance->source; }
    // Activates the button without a pointer, then runs one frame so that a requested scene change
    // has happened when the test looks.
    void click(int number) {
        button(number).activate();
        engine.step();
    }

    // Declared before the engine, so it is created first and destroyed last and captures for the
    // engine's whole life.
    eng::ScopedLogCapture log;
    eng::Engine engine;
};

struct SceneCase {
    int number;
    const char* scene;
};

std::string caseName(const SceneCase& c) {
    return "Button" + case_names::number(c.number);
}
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << caseName(c);
}

class NavigationScene : public NavigationButton, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(NavigationScene, LoadsItsScene) {
    const SceneCase c = GetParam();
    click(c.number);
    EXPECT_EQ(eng::Scenes::current(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NavigationScene,
                         ::testing::Values(SceneCase{ButtonResponder::HOME, "MainMenu"},
                                           SceneCase{ButtonResponder::LEVELS_WITH_MENU_MUSIC,
                                                     "LevelSelection"},
                                           SceneCase{ButtonResponder::LEVELS, "LevelSelection"},
                                           // without a results sequence on screen
                                           SceneCase{ButtonResponder::NEXT, TEST_SCENE},
                                           // any other number only clicks
                                           SceneCase{0, TEST_SCENE}),
                         case_names::ByCaseName());

TEST_F(NavigationButton, LevelsButtonSwapsPlayingRaceMusicForTheLoopingMenuMusic) {
    SoundBase& bank = *SoundBase::Instance;
    // Race music playing but muted: the click has to change the clip, make it loop and lift the
    // mute, all on the same source.
    bank.playGameplayMusic(0);
    source().mute = true;
    click(ButtonResponder::LEVELS_WITH_MENU_MUSIC);
    EXPECT_EQ(source().clip, bank.menuMusic);
    EXPECT_TRUE(source().loop);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_FALSE(source().mute);
}

TEST_F(NavigationButton, LevelsButtonLeavesASilentSourceSilent) {
    // With nothing playing there is no race music to replace, so the button must neither start the
    // source nor change its clip.
    source().stop();
    const eng::AudioClipPtr before = source().clip;
    click(ButtonResponder::LEVELS_WITH_MENU_MUSIC);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().clip, before);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
}

TEST_F(NavigationButton, RestartAfterAMutedPauseRebuildsTheSceneWithSoundOn) {
    source().mute = true;
    click(ButtonResponder::RESTART);
    // One build from SetUp and one from the restart.
    EXPECT_EQ(g_builds, 2);
    EXPECT_EQ(eng::Scenes::current(), TEST_SCENE);
    EXPECT_FALSE(source().mute);
}

// The results sequence, as far as the button looks at it: its count has finished.
TEST_F(NavigationButton, NextHandsTheClickToTheResultsSequence) {
    // Only the flag is set; the button finds this object through the static agent, so it needs no
    // scene of its own.
    RaceCompletedStats stats;
    stats.animationFlag = RaceCompletedStats::STAGE_DONE;
    RaceCompletedStats::agent = &stats;
    click(ButtonResponder::NEXT);
    RaceCompletedStats::agent = nullptr;
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
}

TEST_F(NavigationButton, NextWithoutAResultsSequenceSaysSo) {
    click(ButtonResponder::NEXT);
    bool said = false;
    // Looks for a part of the message in any captured line, so the rest of the wording may change.
    for (const auto& line : log.lines())
        said = said || line.find("no results sequence") != std::string::npos;
    EXPECT_TRUE(said);
}

// Leaving mid-count would skip the results' save: the buttons that leave wait for its end.
class NavigationDuringTheCount : public NavigationButton,
                                 public ::testing::WithParamInterface<SceneCase> {};

TEST_P(NavigationDuringTheCount, WaitsForTheCountThenLeaves) {
    const SceneCase c = GetParam();
    RaceCompletedStats stats;
    stats.animationFlag = RaceCompletedStats::STAGE_COUNTING;
    RaceCompletedStats::agent = &stats;
    click(c.number);
    EXPECT_EQ(eng::Scenes::current(), TEST_SCENE);
    // The scene's name would be the same after a restart, so the build count is what shows that
    // the click was ignored.
    EXPECT_EQ(g_builds, 1) << "no restart mid-count";
    // The same object moves on to the finished stage, and a second click must now work: the first
    // one was dropped, not remembered.
    stats.animationFlag = RaceCompletedStats::STAGE_DONE;
    click(c.number);
    RaceCompletedStats::agent = nullptr;
    EXPECT_EQ(eng::Scenes::current(), c.scene);
    if (c.number == ButtonResponder::RESTART) {
        EXPECT_EQ(g_builds, 2);
    }
}

// NEXT is not in this list because it hands its click to the results sequence instead of leaving
// by itself.
INSTANTIATE_TEST_SUITE_P(Numbers, NavigationDuringTheCount,
                         ::testing::Values(SceneCase{ButtonResponder::HOME, "MainMenu"},
                                           SceneCase{ButtonResponder::RESTART, TEST_SCENE},
                                           SceneCase{ButtonResponder::LEVELS_WITH_MENU_MUSIC,
                                                     "LevelSelection"},
                                           SceneCase{ButtonResponder::LEVELS, "LevelSelection"}),
                         case_names::ByCaseName());

// The level selection of the scene, as far as the buttons look at it.
TEST_F(NavigationButton, HomeAndLevelsIgnoreTapsWhileTheUnlockAnimationRuns) {
    LevelSelection levels;
    levels.animationFlag = ButtonResponder::LEVEL_SELECTION_ANIMATING;
    LevelSelection::agent = &levels;
    // Runs a frame after the flag changes, before the buttons are asked whether they take input.
    engine.step();
    EXPECT_FALSE(button(ButtonResponder::HOME).takesInput());
    EXPECT_FALSE(button(ButtonResponder::LEVELS).takesInput());
    // Only HOME and LEVELS wait for the animation; these two stay usable meanwhile.
    EXPECT_TRUE(button(ButtonResponder::RESTART).takesInput());
    EXPECT_TRUE(button(ButtonResponder::LEVELS_WITH_MENU_MUSIC).takesInput());
    click(ButtonResponder::HOME);
    EXPECT_EQ(eng::Scenes::current(), TEST_SCENE);
    // Any flag value other than the animating one should free the buttons; zero is used here.
    levels.animationFlag = 0;
    engine.step();
    LevelSelection::agent = nullptr;
    click(ButtonResponder::HOME);
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
}

}  // namespace
}  // namespace tr
