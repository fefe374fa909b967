// The level selection: each button's look from the store, the centring, the unlock sequence
// after a race, the refusal of a locked level and where an open one leads.
#include "menus/level_selection.h"

#include <gtest/gtest.h>

#include "../case_names.h"
#include "adverts/house_advert_service.h"
#include "bridges/jc_bridge.h"
#include "content/library.h"
#include "menu_fixture.h"
#include "menus/button_responder_level.h"
#include "progress/level_flow.h"
#include "progress/level_ranks.h"
#include "scenes/run_objects.h"
#include "ui/menu_focus.h"
#include "ui/ui_fade_out.h"

namespace tr::test {
namespace {

using case_names::caseName;
using case_names::PrintTo;

class LevelSelectionTest : public LevelScreenScene {
  protected:
    // The house adverts' rewarded video is there, as in a run with adverts on.
    void SetUp() override {
        LevelScreenScene::SetUp();
        CSJSDelegate::RewardVideoHandler_Instance = 1;
    }
    LevelSelection& screen() { return *LevelSelection::agent; }
    ButtonResponderLevel& button(int n) { return *screen().levelButton(n); }
    eng::Picture& icon(int n) { return *button(n).lockedSet->getComponent<eng::Picture>(); }
    bool greenHeading(int n) {
        return button(n).headingLabel->color.g == ButtonResponderLevel::OPEN_HEADING.g &&
               button(n).headingLabel->color.r == ButtonResponderLevel::OPEN_HEADING.r;
    }
    float offset() { return screen().scrollView->offset(); }
};

// ---- the three looks of a level button, and the badge of a damaged rank ----

struct ButtonLook {
    const char* name;
    // In this screen's ranks -1 is locked, 0 is open without a medal and 1 to 3 are places.
    int rank;
    // What the picture shows: "lock", "open" (the plain badge) or "medalN".
    const char* shows;
};

class LevelButtonLook : public LevelSelectionTest,
                        public ::testing::WithParamInterface<ButtonLook> {};

TEST_P(LevelButtonLook, ShowsTheStoredRank) {
    const ButtonLook& c = GetParam();
    openUpTo(1);
    setLevelRank(2, c.rank);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    load("LevelSelection");
    const std::string shows = c.shows;
    eng::TexturePtr expected = content::lockIcon();
    if (shows == "open") expected = content::icon("star");
    if (shows.rfind("medal", 0) == 0) expected = content::medal(shows.back() - '0');
    EXPECT_EQ(icon(2).texture, expected);
    EXPECT_TRUE(icon(2).enabled);
    EXPECT_EQ(greenHeading(2), shows != "lock");
}

// Exactly -1 locks a level. A damaged rank such as 7 or -5 has no medal of its own and reads as
// open, not as locked.
INSTANTIATE_TEST_SUITE_P(
    LevelSelection, LevelButtonLook,
    ::testing::Values(ButtonLook{"LockedShowsTheLock", -1, "lock"},
                      ButtonLook{"OpenShowsThePlainBadge", 0, "open"},
                      ButtonLook{"FirstPlaceShowsGold", 1, "medal1"},
                      ButtonLook{"ThirdPlaceShowsBronze", 3, "medal3"},
                      ButtonLook{"RankAboveThreeShowsThePlainBadge", 7, "open"},
                      ButtonLook{"RankBelowLockedShowsThePlainBadge", -5, "open"}),
    case_names::ByCaseName());

TEST_F(LevelSelectionTest, AFreshLadderOpensOnlyLevelOneAndDoesNotScroll) {
    openUpTo(1);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    load("LevelSelection");
    EXPECT_EQ(icon(1).texture, content::icon("star"));
    for (int n = 2; n <= LEVEL_COUNT; ++n) EXPECT_EQ(icon(n).texture, content::lockIcon()) << n;
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(screen().heading->text, "Select Lap Race Level");
}

// Knock-out levels are never set up by the main menu: every one reads 0 and is open.
TEST_F(LevelSelectionTest, KnockOutLevelsReadAsOpenAndHaveTheirHeading) {
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::KnockOut));
    load("LevelSelection");
    EXPECT_EQ(icon(LEVEL_COUNT).texture, content::icon("star"));
    EXPECT_EQ(screen().heading->text, "Select Knock-Out Race Level");
}

// ---- centring ----

struct Centring {
    const char* name;
    int lastLevelPlayed;
    int centredOn;  // 0: the row stays where it is
};

class RowCentring : public LevelSelectionTest, public ::testing::WithParamInterface<Centring> {};

TEST_P(RowCentring, CentresOnTheLastLevelPlayedWithinTheLadder) {
    const Centring& c = GetParam();
    openUpTo(LEVEL_COUNT);
    eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, c.lastLevelPlayed);
    load("LevelSelection");
    if (c.centredOn == 0) {
        EXPECT_EQ(offset(), 0);
        return;
    }
    // Measured on the screen rather than from the offset, so the test does not depend on the row's
    // spacing or the screen's width; one pixel is allowed for rounding.
    const eng::Rect r = eng::rectOf(button(c.centredOn).gameObject()).screenRect();
    EXPECT_NEAR(r.x + r.w / 2, eng::Input::screenWidth() / 2.0f, 1.0f);
}

// Levels 3 and 4 are the two sides of the limit from which the row scrolls. A saved 45 is held to
// the last level, 30, and -3 behaves like a level at the start.
INSTANTIATE_TEST_SUITE_P(LevelSelection, RowCentring,
                         ::testing::Values(Centring{"LevelThreeLeavesTheRow", 3, 0},
                                           Centring{"LevelFourIsCentred", 4, 4},
                                           Centring{"LevelTwentyIsCentred", 20, 20},
                                           Centring{"LevelThirtyIsCentred", 30, 30},
                                           Centring{"PastTheLadderCentresTheLast", 45, 30},
                                           Centring{"BelowTheLadderLeavesTheRow", -3, 0}),
                         case_names::ByCaseName());

// ---- the unlock sequence ----

// Level 5 won (second place), level 6 freshly open; the row starts centred on level 5.
TEST_F(LevelSelectionTest, UnlockSequenceDropsTheBadgeSlidesOnAndOpensTheNewLevel) {
    // The order matters: the ladder is opened first and then levels 5 and 6 are set over it. Level
    // 6 is stored as open from the start, so the lock it shows below comes from the sequence, not
    // from its rank.
    openUpTo(5);
    setLevelRank(5, 2);
    setLevelRank(6, SELECTION_RANK_UNLOCKED);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 6);
    eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, 5);
    load("LevelSelection");
    // Kept as the base for the slide, which must move the row by exactly one button's spacing from
    // here.
    const float centred = offset();
    // At once: scrolling off, the won level's badge hidden, the new level still locked.
    EXPECT_EQ(screen().animationFlag, 1);
    EXPECT_FALSE(screen().scrollView->scrolling);
    EXPECT_FALSE(icon(5).enabled);
    EXPECT_EQ(icon(6).texture, content::lockIcon());
    EXPECT_FALSE(button(7).watchVideoButton->activeSelf());
    EXPECT_TRUE(greenHeading(5));
    EXPECT_FALSE(greenHeading(6));

    seconds(1.02f);  // the badge drops in from 2.5 times its size
    EXPECT_TRUE(icon(5).enabled);
    EXPECT_EQ(icon(5).texture, content::medal(2));
    EXPECT_GT(icon(5).gameObject().transform.localScale.x, 1.5f);
    // About 1.3 seconds in, the badge has settled at its own size and the row has not yet moved:
    // the phases follow one another.
    seconds(0.3f);
    EXPECT_FLOAT_EQ(icon(5).gameObject().transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(offset(), centred);

    seconds(1.0f);  // the row slides one level to the left over 1.5 s
    EXPECT_LT(offset(), centred);
    EXPECT_GT(offset(), centred - screen().buttonSpacing);
    // Partway through the slide the key is still set; it goes once the slide is over, before the
    // lock has finished opening.
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 6);

    seconds(1.2f);  // slid: the lock shrinks away
    EXPECT_FLOAT_EQ(offset(), centred - screen().buttonSpacing);
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 0);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 6);
    EXPECT_EQ(screen().animationFlag, 1);

    seconds(0.8f);  // back as the open badge, scrolling on again
    EXPECT_EQ(icon(6).texture, content::icon("star"));
    // The badge that has just opened keeps a size of its own; on a later visit a level opened this
    // way is drawn at BADGE_SIZE.
    EXPECT_FLOAT_EQ(eng::rectOf(icon(6).gameObject()).sizeDelta.x,
                    ButtonResponderLevel::UNLOCKED_BADGE_SIZE);
    EXPECT_FLOAT_EQ(button(6).lockedSet->transform.localScale.x, 1);
    EXPECT_TRUE(greenHeading(6));
    EXPECT_EQ(screen().animationFlag, 0);
    EXPECT_TRUE(screen().scrollView->scrolling);
    // The video offer moves on to the next locked level, the keys to the new level.
    EXPECT_TRUE(button(7).watchVideoButton->activeSelf());
    EXPECT_EQ(screen().menuFocus->focused(), &button(6));
}

// With the row at its start there is no slide to wait for, so the key is already cleared after
// 2.05 seconds, where the sequence for level 6 was still sliding at 2.3.
TEST_F(LevelSelectionTest, ANewLevelTwoOpensRightAfterTheBadgeWithoutSliding) {
    openUpTo(2);
    setLevelRank(1, 1);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 2);
    load("LevelSelection");
    seconds(2.05f);
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 0);
    EXPECT_EQ(offset(), 0);
    seconds(0.4f);
    EXPECT_EQ(icon(2).texture, content::icon("star"));
    EXPECT_EQ(screen().animationFlag, 0);
}

// Coming back later shows the new level as an ordinary open level.
TEST_F(LevelSelectionTest, TheFreshLevelIsAnimatedOnlyOnce) {
    openUpTo(2);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 2);
    load("LevelSelection");
    // Long enough for the sequence to finish, as a new level 2 is open after about 2.45 seconds.
    // The second load then finds the key cleared.
    seconds(3);
    load("LevelSelection");
    EXPECT_EQ(screen().animationFlag, 0);
    EXPECT_EQ(icon(2).texture, content::icon("star"));
    EXPECT_FLOAT_EQ(eng::rectOf(icon(2).gameObject()).sizeDelta.x,
                    ButtonResponderLevel::BADGE_SIZE);
}

TEST_F(LevelSelectionTest, TappingDuringTheUnlockSequenceDoesNothing) {
    openUpTo(2);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, 2);
    load("LevelSelection");
    // Level 1 is open, so it is the running sequence that holds back the click.
    click(button(1).gameObject());
    frames(2);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
}

// ---- pressing a level ----

TEST_F(LevelSelectionTest, ALockedLevelIsRefusedWithAFadingLock) {
    openUpTo(1);
    load("LevelSelection");
    click(button(2).gameObject());
    EXPECT_TRUE(button(2).refusalShowing());
    EXPECT_NE(button(2).gameObject().find("LockEcho")->getComponent<UIFadeOut>(), nullptr);
    frames(2);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 0);
    seconds(1);
    EXPECT_FALSE(button(2).refusalShowing());
}

struct OpenLevel {
    const char* name;
    GameType gameType;
    const char* scene;
};

class PressingAnOpenLevel : public LevelSelectionTest,
                            public ::testing::WithParamInterface<OpenLevel> {};

TEST_P(PressingAnOpenLevel, WritesItAndLoadsItsScene) {
    openUpTo(3);
    eng::SavedStore::setInt(keys::HP_LEVEL_RANK + std::string("3"), 0);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GetParam().gameType));
    load("LevelSelection");
    click(button(3).gameObject());
    EXPECT_EQ(eng::Scenes::current(), GetParam().scene);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 3);
}

INSTANTIATE_TEST_SUITE_P(
    LevelSelection, PressingAnOpenLevel,
    ::testing::Values(OpenLevel{"LapRaceGoesToThePreview", GameType::Rally, "LevelReview"},
                      OpenLevel{"KnockOutGoesToTheRace", GameType::KnockOut, "GamePlay"},
                      OpenLevel{"PoliceChaseGoesToTheRace", GameType::HP, "GamePlay"}),
    case_names::ByCaseName());

// ---- the watch-video offer ----

TEST_F(LevelSelectionTest, OnlyTheNextLockedLevelOffersAVideo) {
    // With levels 1 to 3 open, level 4 is the next locked one; level 5 is locked too but has to
    // wait its turn.
    openUpTo(3);
    load("LevelSelection");
    EXPECT_FALSE(button(3).watchVideoButton->activeSelf());
    EXPECT_TRUE(button(4).watchVideoButton->activeSelf());
    EXPECT_FALSE(button(5).watchVideoButton->activeSelf());
}

// With adverts off the button asked for a video that could never come, and did nothing.
TEST_F(LevelSelectionTest, WithAdvertsOffNoLevelOffersAVideo) {
    CSJSDelegate::RewardVideoHandler_Instance = 0;
    openUpTo(3);
    load("LevelSelection");
    for (int n = 2; n <= 6; ++n) EXPECT_FALSE(button(n).watchVideoButton->activeSelf()) << n;
}

TEST_F(LevelSelectionTest, AGrantedVideoOpensTheLevelWhereItStands) {
    openUpTo(3);
    load("LevelSelection");
    // Pressing the offer records which level waits, 4, and writes the request line. The reward
    // callback, called by hand here, then stores rank 0, changes the picture and passes the offer
    // to level 5, all without loading the screen again.
    button(4).WatchVideoAd();
    EXPECT_TRUE(log.contains("WV_UN_4")) << "the request line the advertising controller reads";
    EXPECT_EQ(ButtonResponderLevel::awaitingReward, 4);
    button(4).OnRewaredAdUnlockLevel();
    EXPECT_EQ(eng::SavedStore::getInt(levelKey(keys::LEVEL_RANK_SELECTION, 4)), 0);
    EXPECT_EQ(icon(4).texture, content::icon("star"));
    EXPECT_FALSE(button(4).watchVideoButton->activeSelf());
    EXPECT_TRUE(button(5).watchVideoButton->activeSelf());
    EXPECT_EQ(ButtonResponderLevel::awaitingReward, 0);
}

// The whole way, as a player rides it: the house video counts down and the level opens.
TEST_F(LevelSelectionTest, AWatchedHouseVideoOpensTheLevel) {
    scenes::buildRunObjects(AdvertsMode::House);
    openUpTo(3);
    load("LevelSelection");
    // Waits out the video's loading time, with 0.1 second to spare, before asking for it.
    seconds(HouseAdvertService::LOAD_SECONDS + 0.1f);
    button(4).WatchVideoAd();
    // Runs through both spans of the house video plus half a second, after which the reward must
    // be stored and the close event logged.
    seconds(HouseAdvertService::REWARD_SECONDS + HouseAdvertService::REWARD_EARNED_SECONDS + 0.5f);
    EXPECT_EQ(eng::SavedStore::getInt(levelKey(keys::LEVEL_RANK_SELECTION, 4)), 0);
    EXPECT_TRUE(log.contains("HandleRewardBasedVideoClosed event received giveReward"));
    EXPECT_TRUE(button(5).watchVideoButton->activeSelf());
}

TEST_F(LevelSelectionTest, AVideoForALevelBehindALockAsksForThatOneFirst) {
    openUpTo(3);
    load("LevelSelection");
    button(6).WatchVideoAd();
    frames(1);
    EXPECT_TRUE(screen().alert->gameObject().activeInHierarchy());
    EXPECT_EQ(screen().alertLabel->text, "Please Unlock\nLevel 2 First.");
    // The alert ends shrunk to scale 0. The slide-in alert uses the same object, so launching it
    // has to restore the full scale as well as the parent.
    seconds(3);
    EXPECT_FLOAT_EQ(screen().alert->gameObject().transform.localScale.x, 0);
    // The slide-in alert comes home to the screen, whole, from the level button.
    screen().LaunchAlert(1);
    EXPECT_EQ(screen().alert->gameObject().parent(), &screen().gameObject());
    EXPECT_FLOAT_EQ(screen().alert->gameObject().transform.localScale.x, 1);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

class LevelSelectionKeys : public LevelSelectionTest {
  protected:
    // Taps a key; a key in the very frame a screen first answers is not taken, so the first
    // tap waits a couple of frames, as a person would.
    void tap(const std::string& key, int times = 1) {
        frames(2);
        std::string script;
        // Each tap takes two frames: tap i presses on frame 1 + 2i and releases on 2 + 2i. Eight
        // taps therefore end on frame 16, and the 17 frames run below go one past the last
        // release.
        for (int i = 0; i < times; ++i)
            script += std::to_string(1 + 2 * i) + " press " + key + "\n" +
                      std::to_string(2 + 2 * i) + " release " + key + "\n";
        play(script);
        frames(2 * times + 1);
    }
};

TEST_F(LevelSelectionKeys, TheFocusStartsOnTheCentredLevelAndEnterRidesIt) {
    openUpTo(LEVEL_COUNT);
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::HP));
    for (int n = 1; n <= LEVEL_COUNT; ++n)
        eng::SavedStore::setInt(levelKey(keys::HP_LEVEL_RANK, n), 0);
    eng::SavedStore::setInt(keys::LAST_LEVEL_PLAYED, 12);
    load("LevelSelection");
    EXPECT_EQ(screen().menuFocus->focused(), &button(12));
    tap("Return");
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 12);
}

// Walking right past the view's edge scrolls the focused level into view.
TEST_F(LevelSelectionKeys, ArrowsWalkTheRowAndKeepTheFocusedLevelInView) {
    openUpTo(LEVEL_COUNT);
    load("LevelSelection");
    // The focus starts on level 1, so eight steps to the right reach level 9.
    tap("Right", 8);
    ASSERT_EQ(screen().menuFocus->focused(), &button(9));
    seconds(0.5f);
    const eng::Rect r = eng::rectOf(button(9).gameObject()).screenRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, static_cast<float>(eng::Input::screenWidth()));
    EXPECT_LT(offset(), 0);
}

TEST_F(LevelSelectionKeys, TheAutopilotRidesTheHighestOpenLevel) {
    openUpTo(4);
    // The autopilot switch is static and outlives the screen: it is set before load and cleared
    // before the checks, so it does not carry over into another test.
    MenuFocus::autopilot = true;
    load("LevelSelection");
    frames(MenuFocus::AUTOPILOT_FRAMES + 5);
    MenuFocus::autopilot = false;
    // Levels 1 to 4 are open and no key is pressed, so the 4 saved below is the autopilot's own
    // choice.
    EXPECT_EQ(eng::Scenes::current(), "LevelReview");
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 4);
}

// A board store whose knock-out was never ridden, switched to the selection: its first level
// is open, and the autopilot rides it from the level selection.
TEST_F(LevelSelectionKeys, AKnockOutNeverRiddenOnTheBoardStaysRideableInTheSelection) {
    eng::SavedStore::setString(keys::LEVEL_FLOW, LEVEL_FLOW_BOARD);
    eng::SavedStore::setInt(rankKey(GameType::Rally, RankEncoding::LevelBoard, 1), 2);
    ASSERT_TRUE(chooseLevelFlow(LevelFlow::Selection));
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::KnockOut));
    MenuFocus::autopilot = true;
    load("LevelSelection");
    frames(MenuFocus::AUTOPILOT_FRAMES + 5);
    MenuFocus::autopilot = false;
    EXPECT_EQ(eng::Scenes::current(), "GamePlay");
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_LEVEL), 1);
}

// A finger dragged across the row scrolls it and presses no level.
TEST_F(LevelSelectionKeys, DraggingTheRowScrollsItWithoutPressingALevel) {
    openUpTo(LEVEL_COUNT);
    load("LevelSelection");
    // The drag runs at the height of a level button, so the pointer passes over buttons that could
    // take its release for a press.
    const eng::Rect r = eng::rectOf(button(3).gameObject()).screenRect();
    const std::string y = std::to_string(r.y + r.h / 2);
    play("1 pointer down 900 " + y + "\n2 pointer move 800 " + y + "\n3 pointer move 600 " + y +
         "\n4 pointer move 500 " + y + "\n5 pointer up\n");
    frames(6);
    EXPECT_LT(offset(), -300);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// On a phone a finger drags the row; lifting it presses nothing.
TEST_F(LevelSelectionTest, AFingerDragsTheRowOnAPhone) {
    openUpTo(LEVEL_COUNT);
    load("LevelSelection");
    const eng::Rect r = eng::rectOf(button(3).gameObject()).screenRect();
    const std::string y = std::to_string(r.y + r.h / 2);
    // The script switches to mobile on a frame of its own before finger 0 touches. The finger
    // travels 400 pixels to the left, from 900 to 500, and the row has to follow by more than 300
    // of them.
    play("1 mobile 1\n2 touch begin 0 900 " + y + "\n3 touch move 0 700 " + y +
         "\n4 touch move 0 500 " + y + "\n5 touch end 0\n");
    frames(7);
    EXPECT_LT(offset(), -300);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

class StrayFreshLevel : public LevelSelectionTest, public ::testing::WithParamInterface<int> {};

// A damaged "FreshLevelUnlocked" is dropped: level 1 shows its badge, nothing animates.
TEST_P(StrayFreshLevel, IsClearedAndEveryLevelShowsItsRank) {
    openUpTo(1);
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, GetParam());
    load("LevelSelection");
    EXPECT_EQ(eng::SavedStore::getInt(keys::FRESH_LEVEL_UNLOCKED), 0);
    EXPECT_EQ(icon(1).texture, content::icon("star"));
    EXPECT_EQ(screen().animationFlag, 0);
}

// A new level can be 2 to 30, so 1 and 31 lie just outside either end.
INSTANTIATE_TEST_SUITE_P(LevelSelection, StrayFreshLevel, ::testing::Values(1, 31, -2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names may hold letters, digits and underscores, so -2 cannot
                             // be pasted in with its minus sign.
                             return "Fresh" + case_names::number(info.param);
                         });

// The slide-in alert holds the row and its buttons until it is sent away.
TEST_F(LevelSelectionTest, TheSlideInAlertHoldsTheRowUntilItLeaves) {
    openUpTo(3);
    load("LevelSelection");
    screen().LaunchAlert(1);
    EXPECT_EQ(LevelSelection::isAlertInProgress, 1);
    EXPECT_EQ(screen().alertLabel->text, "Smash Mode Unlocked. ");
    seconds(1.1f);
    EXPECT_FLOAT_EQ(screen().alert->anchoredPosition.x, screen().alertActualPos.x);
    click(button(2).gameObject());
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
    screen().DisableHelpAlert();
    seconds(1.1f);
    EXPECT_FALSE(screen().alert->gameObject().activeSelf());
    EXPECT_EQ(LevelSelection::isAlertInProgress, 0);
    EXPECT_EQ(screen().animationFlag, 0);
    screen().LaunchAlert(2);
    EXPECT_EQ(screen().alertLabel->text, "Police Chase Unlocked. ");
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

struct ModeUnlock {
    const char* name;
    GameType gameType;
    int highestOpen;
    const char* key;  // the next game type's unlock key
    int before, after;
};

class ModeUnlockMark : public LevelSelectionTest,
                       public ::testing::WithParamInterface<ModeUnlock> {};

// Past the main menu's threshold of open levels, the next game type is marked for its
// congratulation on the next main-menu visit.
TEST_P(ModeUnlockMark, MarksTheNextGameTypeOnlyPastTheThreshold) {
    const ModeUnlock& c = GetParam();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(c.gameType));
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
        eng::SavedStore::setInt(rankKey(c.gameType, RankEncoding::LevelSelection, n),
                                n <= c.highestOpen ? 0 : SELECTION_RANK_LOCKED);
    eng::SavedStore::setInt(c.key, c.before);
    load("LevelSelection");
    EXPECT_EQ(eng::SavedStore::getInt(c.key), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    LevelSelection, ModeUnlockMark,
    ::testing::Values(
        ModeUnlock{"LapRacesPastTheThresholdMarkCrashMode", GameType::Rally, 6,
                   keys::PLAY_SMASH_AND_CRASH, 0, MODE_UNLOCK_PENDING},
        ModeUnlock{"LapRacesAtTheThresholdDoNot", GameType::Rally, 5, keys::PLAY_SMASH_AND_CRASH, 0,
                   0},
        ModeUnlock{"AnUnlockedCrashModeStaysUnlocked", GameType::Rally, 9,
                   keys::PLAY_SMASH_AND_CRASH, 1, 1},
        ModeUnlock{"CrashModePastTheThresholdMarksPoliceChase", GameType::SmashAndCrash, 6,
                   keys::PLAY_POLICE_CRASH, 0, MODE_UNLOCK_PENDING},
        ModeUnlock{"PoliceChaseLevelsMarkNothing", GameType::HP, 9, keys::PLAY_POLICE_CRASH, 0, 0}),
    case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
