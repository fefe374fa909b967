// The level board: the page nearest the middle, a drag's snap and a flick's coasting, the
// locked page's label, and the results-to-unlock animation after a race that opened a level.
#include "menus/level_board.h"

#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "menus/button_responder_levels.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"
#include "scenes/level_board_scene.h"
#include "ui/menu_focus.h"

namespace tr {
namespace {

using eng::SavedStore;

// Pages lie 600 units apart and the strip moves left, so level n rests at -600 * (n - 1): level 30
// at -17400. A strip exactly halfway between pages 1 and 2 counts as the later one, which is why
// -299 gives page 1 and -300 gives page 2.
TEST(LevelBoardPages, TheNearestPageIsTheMiddleOne) {
    const struct {
        float stripX;
        int page;
    } cases[] = {{0, 1},    {-299, 1}, {-300.5f, 2}, {-300, 2},
                 {-600, 2}, {-899, 2}, {-901, 3},    {-17400, 30}};
    for (const auto& c : cases) EXPECT_EQ(LevelsManager::pageAt(c.stripX), c.page) << c.stripX;
    // Each page's resting position must map back to the same page, or a snap would settle on one
    // level and report another.
    for (int level = 1; level <= LEVEL_COUNT; ++level)
        EXPECT_EQ(LevelsManager::pageAt(LevelsManager::stripXFor(level)), level);
}

// A rank of 1 to 3 lights 4 - rank badges, and -1, an open level without a result, lights none. A
// maximum score of 0 means there is no score to show, so 12 of 0 reads as 0, and 0 of 0 earns no
// star though the two numbers are equal.
TEST(LevelBoardPages, BadgesScoresAndTheStarFollowTheSavedValues) {
    EXPECT_EQ(ButtonResponderLevels::litBadges(1), 3);
    EXPECT_EQ(ButtonResponderLevels::litBadges(2), 2);
    EXPECT_EQ(ButtonResponderLevels::litBadges(3), 1);
    EXPECT_EQ(ButtonResponderLevels::litBadges(-1), 0);
    EXPECT_EQ(ButtonResponderLevels::popScale(1), 2.5f);
    EXPECT_EQ(ButtonResponderLevels::popScale(2), 2.0f);
    EXPECT_EQ(ButtonResponderLevels::scoreText(120, 150), "120/150");
    EXPECT_EQ(ButtonResponderLevels::scoreText(12, 0), "0");
    EXPECT_FALSE(ButtonResponderLevels::fullScore(0, 0));
    EXPECT_FALSE(ButtonResponderLevels::fullScore(149, 150));
    EXPECT_TRUE(ButtonResponderLevels::fullScore(150, 150));
}

class LevelBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        registerLevelScreenScene();
        chooseLevelFlow(LevelFlow::Board);
        SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    }
    void open(int upTo) {
        for (int n = 1; n <= upTo; ++n) SavedStore::setInt(levelKey("LevelRank", n), -1);
    }
    void load(const std::string& script = "") {
        auto s = std::make_shared<eng::InputScript>();
        std::string error;
        ASSERT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
        engine.loadNow("LevelSelection");
        engine.step();
        ASSERT_NE(LevelsManager::agent, nullptr);
    }
    LevelsManager& board() { return *LevelsManager::agent; }
    float stripX() { return eng::rectOf(board().gameObject()).anchoredPosition.x; }
    ButtonResponderLevels& page(int n) { return *board().page(n); }
    bool shown(const eng::Ref<eng::GameObject>& obj) { return obj && obj->activeSelf(); }

    // Declared before the engine, so it is destroyed after it and covers the engine's whole life.
    eng::ScopedLogCapture log;
    eng::Engine engine;
};

// No rank is stored beforehand, so it is loading the board that writes level 1 as open.
TEST_F(LevelBoardTest, AFreshStoreOpensLevelOneAndLocksTheRest) {
    load();
    EXPECT_EQ(SavedStore::getInt("LevelRank1"), BOARD_RANK_UNLOCKED);
    EXPECT_FALSE(page(1).locked());
    EXPECT_FALSE(shown(page(1).levelLockedSet));
    EXPECT_TRUE(page(2).locked());
    EXPECT_TRUE(shown(page(2).levelLockedSet));
    EXPECT_EQ(board().targetTheme, 1);
}

// The heading names the game type as the main menu's button does, in either level flow.
TEST_F(LevelBoardTest, TheHeadingNamesTheGameTypeAsTheMainMenuDoes) {
    const struct {
        GameType gameType;
        const char* heading;
    } cases[] = {{GameType::Rally, "Select Lap Race Level"},
                 {GameType::KnockOut, "Select Knock-Out Race Level"},
                 {GameType::HP, "Select Police Chase Level"},
                 {GameType::SmashAndCrash, "Select Smash Mode Level"}};
    for (const auto& c : cases) {
        SavedStore::setInt(keys::GAME_TYPE, toCode(c.gameType));
        load();
        ASSERT_TRUE(board().heading);
        EXPECT_EQ(board().heading->text, c.heading) << toCode(c.gameType);
    }
}

TEST_F(LevelBoardTest, AShortDragSnapsToTheNearestPage) {
    open(5);
    // Centred on level 5 (the highest open); drag right by 320 slowly, then let go over the
    // arrow to the next page, which must not take the release for a press.
    std::string script = "3 pointer down 600 360\n";
    // Forty moves of 8 pixels end at 920, a drag of 320. That is more than half of the 600 between
    // pages, so level 4 is now nearer (280 away) than level 5 (320 away).
    for (int i = 1; i <= 40; ++i)
        script += std::to_string(3 + i) + " pointer move " + std::to_string(600 + 8 * i) + " 360\n";
    script += "45 pointer up\n";
    load(script);
    EXPECT_FLOAT_EQ(stripX(), LevelsManager::stripXFor(5));
    engine.runFrames(44);
    EXPECT_NEAR(stripX(), LevelsManager::stripXFor(5) + 320, 1);
    engine.runFrames(60);
    EXPECT_FLOAT_EQ(stripX(), LevelsManager::stripXFor(4));
    EXPECT_EQ(board().targetTheme, 4);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");  // a drag never opens a level
}

TEST_F(LevelBoardTest, AFlickCoastsAndStopsAtTheLastPage) {
    open(30);
    // Locking level 30 again makes 29 the highest open level, where the board starts; the coasting
    // may still end on a locked page.
    SavedStore::setInt("LevelRank30", BOARD_RANK_LOCKED);
    SavedStore::setInt("LevelRank3", -1);
    // From level 29 a fast flick to the left: the strip coasts past the end and stays there.
    load("3 pointer down 900 360\n4 pointer move 700 360\n5 pointer move 500 360\n6 pointer up\n");
    engine.runFrames(200);
    EXPECT_FLOAT_EQ(stripX(), LevelsManager::stripXFor(LEVEL_COUNT));
    EXPECT_EQ(board().targetTheme, LEVEL_COUNT);
    EXPECT_EQ(board().scrollSpeed, 0.0f);
}

TEST_F(LevelBoardTest, TappingALockedPageShowsTheLabelAndLoadsNothing) {
    load();
    board().scrollBy(1);
    engine.runFrames(60);
    EXPECT_EQ(board().targetTheme, 2);
    page(2).respondToButtonClick();
    engine.step();
    EXPECT_NE(eng::findObject("LockedLabel"), nullptr);
    engine.runFrames(3);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
    EXPECT_EQ(SavedStore::getInt(keys::SELECTED_LEVEL), 0);
}

TEST_F(LevelBoardTest, AnOpenPageWritesTheLevelAndLeaves) {
    open(3);
    load();
    page(2).respondToButtonClick();
    engine.runFrames(2);
    EXPECT_EQ(SavedStore::getInt(keys::SELECTED_LEVEL), 2);
    EXPECT_NE(eng::Scenes::current(), "LevelSelection");
}

// The saved rank of 2 means a second place, hence two badges, and the fresh level key is what asks
// for the animation. The checks fall at about 1.05, 2.25, 2.85, 4.35 and 5.95 seconds, so changing
// the length of one phase shifts those after it.
TEST_F(LevelBoardTest, TheUnlockAnimationDropsTheBadgesCountsTheScoreAndOpensTheLevel) {
    SavedStore::setInt("LevelRank1", 2);
    SavedStore::setInt("LevelRank2", BOARD_RANK_UNLOCKED);
    SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 2);
    SavedStore::setInt(keys::SELECTED_LEVEL, 1);
    SavedStore::setInt("FinalScore1", 20);
    SavedStore::setInt("MaximumScore1", 20);
    load();
    ButtonResponderLevels& won = page(1);
    ButtonResponderLevels& fresh = page(2);
    EXPECT_EQ(board().targetTheme, 1);
    EXPECT_TRUE(shown(fresh.levelLockedSet));
    EXPECT_TRUE(shown(board().themeLock) == false);
    engine.step();
    EXPECT_EQ(board().animationFlag, 1);
    EXPECT_FALSE(fresh.takesInput());
    EXPECT_EQ(won.scoreLabel->text, "0/20");
    EXPECT_FALSE(won.badgeIcons[0]->gameObject().activeSelf());
    // After the first second the two badges of a second place drop in from scale 2.
    engine.runSeconds(1.05f);
    EXPECT_TRUE(won.badgeIcons[0]->gameObject().activeSelf());
    EXPECT_GT(won.badgeIcons[0]->transform().localScale.x, 1.0f);
    EXPECT_LE(won.badgeIcons[0]->transform().localScale.x, 2.0f);
    engine.runSeconds(1.2f);
    EXPECT_EQ(won.badgeIcons[0]->sprite, board().badgeTextures[0]);
    EXPECT_EQ(won.badgeIcons[1]->sprite, board().badgeTextures[1]);
    EXPECT_NE(won.badgeIcons[2]->sprite, board().badgeTextures[2]);
    engine.runSeconds(0.6f);
    EXPECT_EQ(won.scoreLabel->text, "20/20");
    EXPECT_TRUE(shown(won.fullScoreStar));
    // The slide to the new level, then its lock opens.
    engine.runSeconds(1.5f);
    EXPECT_TRUE(shown(board().themeLock));
    // The key is still set while the lock opens and is cleared by the time the animation ends.
    EXPECT_EQ(SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 2);
    engine.runSeconds(1.6f);
    EXPECT_EQ(board().animationFlag, 0);
    EXPECT_EQ(SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 0);
    EXPECT_FLOAT_EQ(stripX(), LevelsManager::stripXFor(2));
    EXPECT_FALSE(shown(fresh.levelLockedSet));
    EXPECT_FALSE(shown(board().themeLock));
    EXPECT_EQ(fresh.scoreLabel->text, "0");
    // The keys go on from the new level, not from wherever the focus waited meanwhile.
    engine.runFrames(2);
    EXPECT_EQ(board().focusKeys->focused(), &fresh);
}

// A best score no race can give (a damaged or edited store) is counted in a few ticks like any
// other, so the new level still opens.
TEST_F(LevelBoardTest, AHugeSavedBestScoreStillLetsTheNewLevelOpen) {
    SavedStore::setInt("LevelRank1", 1);
    SavedStore::setInt("LevelRank2", BOARD_RANK_UNLOCKED);
    SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 2);
    SavedStore::setInt(keys::SELECTED_LEVEL, 1);
    SavedStore::setInt("FinalScore1", 2000000000);
    SavedStore::setInt("MaximumScore1", 57);
    load();
    engine.runSeconds(12);
    EXPECT_EQ(page(1).scoreLabel->text, "2000000000/2000000000");
    EXPECT_EQ(board().animationFlag, 0);
    EXPECT_FALSE(shown(page(2).levelLockedSet));
}

TEST_F(LevelBoardTest, AFreshLevelBeyondTheLastIsIgnored) {
    SavedStore::setInt("LevelRank30", 1);
    // One past the last level: there is no page 31 to slide to, so the value is logged and the
    // board stays on level 30.
    SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 31);
    SavedStore::setInt(keys::SELECTED_LEVEL, 30);
    load();
    engine.runSeconds(1);
    EXPECT_EQ(board().animationFlag, 0);
    EXPECT_EQ(board().targetTheme, 30);
    EXPECT_TRUE(log.contains("FreshLevelUnlocked 31"));
}

}  // namespace
}  // namespace tr
