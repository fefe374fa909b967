// The main menu: the first run's saved keys, the game types that unlock with the levels of
// another one and the alerts that tell of it, the rider's name, and leaving the menu.
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../case_names.h"
#include "bridges/platform_links.h"
#include "menu_scene_fixture.h"
#include "platform/engine.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"

namespace tr::test {
namespace {

using eng::SavedStore;

// The rank keys that the first visit fills in: level 1 gets 0 (open) and levels 2 to LEVEL_COUNT
// get −1 (locked). CHECKPOINT_LEVEL_RANK is not in the list because that visit writes nothing for
// it.
constexpr const char* FIRST_RUN_PREFIXES[] = {keys::LEVEL_RANK_SELECTION, keys::HP_LEVEL_RANK,
                                              keys::SC_LEVEL_RANK};

// Opens levels by writing rank 0 over the first run's −1. Level 1 is skipped because it is open
// from the start, so lastOpen 1 writes nothing and lastOpen 6 opens five levels (2 to 6). The
// tests load the menu once before calling this, so that the first run's locks are already in the
// store, and load it again to have the new ranks counted.
void openLevels(const char* prefix, int lastOpen) {
    for (int n = 2; n <= lastOpen; ++n) SavedStore::setInt(levelKey(prefix, n), 0);
}

class MainMenuTest : public MenuScene {};

TEST_F(MainMenuTest, AFreshStoreLocksEveryLevelButTheFirstAfterTheFirstFrame) {
    load("MainMenu");
    EXPECT_EQ(SavedStore::getInt(keys::FIRST_TIME_FLAG), 1);
    EXPECT_EQ(SavedStore::getInt(keys::ONE_TIME_FLAG), 1);
    EXPECT_TRUE(SavedStore::hasKey(keys::PLAY_SMASH_AND_CRASH));
    // The fallback 9 is a value the first run does not write, so a missing key fails here instead
    // of passing as 0.
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH, 9), 0);
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_POLICE_CRASH, 9), 0);
    for (const char* prefix : FIRST_RUN_PREFIXES) {
        EXPECT_EQ(SavedStore::getInt(levelKey(prefix, 1), 9), 0) << prefix;
        for (int n = 2; n <= LEVEL_COUNT; ++n)
            EXPECT_EQ(SavedStore::getInt(levelKey(prefix, n), 9), -1) << prefix << n;
    }
    // The knock-out ranks are left for the level screen.
    EXPECT_FALSE(SavedStore::hasKey(levelKey(keys::CHECKPOINT_LEVEL_RANK, 2)));
}

// In the board's flow the same first run is written in the board's encoding (an absent key
// and 0 locked, −1 open), and the unlock counts read it so: before, every level of the police
// chase and the smash mode came out open and those game types never unlocked.
TEST_F(MainMenuTest, TheBoardFlowsFirstRunLocksInTheBoardsEncodingAndCountsSo) {
    // The flow has to be saved before the load, since the first run chooses the encoding of its
    // ranks while the menu loads.
    SavedStore::setString(keys::LEVEL_FLOW, LEVEL_FLOW_BOARD);
    load("MainMenu");
    for (const GameType type : {GameType::Rally, GameType::HP, GameType::SmashAndCrash}) {
        EXPECT_EQ(SavedStore::getInt(rankKey(type, RankEncoding::LevelBoard, 1), 9),
                  BOARD_RANK_UNLOCKED)
            << toCode(type);
        for (int n = 2; n <= LEVEL_COUNT; ++n)
            EXPECT_EQ(SavedStore::getInt(rankKey(type, RankEncoding::LevelBoard, n), 9),
                      BOARD_RANK_LOCKED)
                << toCode(type) << " " << n;
    }
    // In this flow the keys of the other encoding stay unwritten.
    EXPECT_FALSE(SavedStore::hasKey(levelKey(keys::LEVEL_RANK_SELECTION, 2)));
    EXPECT_EQ(GUIEvents::openLevelsBeyondFirst(GameType::Rally), 0);
    // A rank earned (2) and a level merely open both count, while the absent or locked rest do
    // not. Levels 2 and 3 make the count 2, and level 1, though open, is left out of it.
    SavedStore::setInt(rankKey(GameType::Rally, RankEncoding::LevelBoard, 2), 2);
    SavedStore::setInt(rankKey(GameType::Rally, RankEncoding::LevelBoard, 3), BOARD_RANK_UNLOCKED);
    EXPECT_EQ(GUIEvents::openLevelsBeyondFirst(GameType::Rally), 2);
}

// The second load finds the first run's flags set and must not write the locks again, or the rank
// 3 would be back at −1. One level open beyond the first is short of the five needed, so the
// pending unlock also stays as it was, neither celebrated nor cleared.
TEST_F(MainMenuTest, ALaterVisitKeepsTheProgressMade) {
    load("MainMenu");
    SavedStore::setInt(levelKey(keys::LEVEL_RANK_SELECTION, 2), 3);
    SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_UNLOCK_PENDING);
    load("MainMenu");
    EXPECT_EQ(SavedStore::getInt(levelKey(keys::LEVEL_RANK_SELECTION, 2)), 3);
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH), MODE_UNLOCK_PENDING);
}

TEST_F(MainMenuTest, UnlockingAllLevelsLeavesTheLevelBoardsRanksAlone) {
    // The switches are static and outlive the scene: they are set before the load that reads them
    // and put back right after it, so that later loads start from the defaults.
    MainMenu::switches.unlockAllLevels = true;
    SavedStore::setInt(levelKey(keys::LEVEL_RANK_BOARD, 4), 2);
    load("MainMenu");
    MainMenu::switches = {};
    // Unlike the first run, this switch also writes the knock-out ranks, so all four prefixes are
    // checked, each by its last level.
    for (const char* prefix : {keys::LEVEL_RANK_SELECTION, keys::CHECKPOINT_LEVEL_RANK,
                               keys::HP_LEVEL_RANK, keys::SC_LEVEL_RANK})
        EXPECT_EQ(SavedStore::getInt(levelKey(prefix, LEVEL_COUNT), 9), 0) << prefix;
    EXPECT_EQ(SavedStore::getInt(levelKey(keys::LEVEL_RANK_BOARD, 4)), 2);
    // Level 5 had no key before the visit and must not gain one; the rank saved for level 4 alone
    // would not show that.
    EXPECT_FALSE(SavedStore::hasKey(levelKey(keys::LEVEL_RANK_BOARD, 5)));
}

// ---- unlock counts, badges and alerts ----

struct UnlockCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits and underscores.
    const char* name;
    int rallyOpen;   // last open lap-race level (1: only the first)
    int smashOpen;   // last open smash-mode level
    int smashState;  // saved "PlaySmashAndCrash" before the visit
    // Whether each lock badge still shows after the visit; false means the game type is open.
    bool smashBadge, policeBadge;
    const char* smashCount;
    std::string alert;  // empty: none opens
    // The two saved states expected after the visit: 0 still locked, 1 unlocked with its
    // congratulation given.
    int savedSmash, savedPolice;
};
std::string caseName(const UnlockCase& c) {
    return c.name;
}
// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

class UnlockTest : public MenuScene, public ::testing::WithParamInterface<UnlockCase> {};

// The first load writes the first run's locks, the case's progress then goes over them, and the
// second load is the visit under test. The police chase has no starting state of its own in the
// case: it enters the second load with the 0 from the first run.
TEST_P(UnlockTest, TheBadgesCountsAndCongratulationFollowTheOpenLevels) {
    const UnlockCase& c = GetParam();
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, c.rallyOpen);
    openLevels(keys::SC_LEVEL_RANK, c.smashOpen);
    SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, c.smashState);
    load("MainMenu");
    EXPECT_EQ(shown("SmashModeLock"), c.smashBadge);
    EXPECT_EQ(shown("PoliceChaseLock"), c.policeBadge);
    // The label counts open lap race levels beyond the first, out of five. For a mode already
    // announced it reads "5/5" even when fewer levels are open, as the last case shows.
    EXPECT_EQ(object("SmashModeLockCount").getComponent<eng::Label>()->text, c.smashCount);
    EXPECT_EQ(shown("LevelLockAlert"), !c.alert.empty());
    if (!c.alert.empty()) {
        EXPECT_EQ(alertText(), c.alert);
        EXPECT_TRUE(shown("AlertOk"));
        EXPECT_EQ(GUIEvents::isAlertActived, 1);
    }
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH), c.savedSmash);
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_POLICE_CRASH), c.savedPolice);
}

// Compared whole with the alert's text, so the line break and the trailing blank count.
const std::string SMASH_CONGRATS = "Congrats !\n Smash Mode Unlocked. ";
const std::string POLICE_CONGRATS = "Congrats !\n Police Chase Unlocked. ";

// The game types unlock in a chain: five lap race levels beyond the first open the smash mode, and
// five smash levels beyond the first open the police chase. A last open level of 5 means levels 2
// to 5, only four, hence "4/5" and no alert; 6 reaches the five. The pending state ends like a
// fresh unlock, with the alert and 1 saved.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, UnlockTest,
    ::testing::Values(
        UnlockCase{"NothingOpenKeepsBothLocked", 1, 1, 0, true, true, "0/5", "", 0, 0},
        UnlockCase{"FourLapRaceLevelsAreNotEnough", 5, 1, 0, true, true, "4/5", "", 0, 0},
        UnlockCase{"FiveLapRaceLevelsUnlockTheSmashMode", 6, 1, 0, false, true, "5/5",
                   SMASH_CONGRATS, 1, 0},
        UnlockCase{"AnUnlockTheLevelScreenNotedIsCelebratedToo", 6, 1, MODE_UNLOCK_PENDING, false,
                   true, "5/5", SMASH_CONGRATS, 1, 0},
        UnlockCase{"FiveSmashLevelsUnlockThePoliceChase", 1, 6, 0, true, false, "0/5",
                   POLICE_CONGRATS, 0, 1},
        UnlockCase{"AnAnnouncedUnlockStaysWithoutAnotherAlert", 1, 1, MODE_UNLOCKED, false, true,
                   "5/5", "", 1, 0}),
    case_names::ByCaseName{});

// Only one alert can show, so a visit announces one unlock and the smash mode goes first. The next
// visit announces the police chase, and the one after that has nothing left to tell.
TEST_F(MainMenuTest, BothUnlockingAtOnceCelebrateOneAVisit) {
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, 6);
    openLevels(keys::SC_LEVEL_RANK, 6);
    load("MainMenu");
    EXPECT_EQ(alertText(), SMASH_CONGRATS);
    // The police chase must stay at 0 here: saving it as unlocked now would count it as announced,
    // and its congratulation would be lost.
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_POLICE_CRASH), 0);
    load("MainMenu");
    EXPECT_TRUE(shown("LevelLockAlert"));
    EXPECT_EQ(alertText(), POLICE_CONGRATS);
    EXPECT_EQ(SavedStore::getInt(keys::PLAY_POLICE_CRASH), 1);
    load("MainMenu");
    EXPECT_FALSE(shown("LevelLockAlert"));
}

TEST_F(MainMenuTest, TheLockMessageCountsWhatIsLeftInTheRightNumber) {
    EXPECT_EQ(GUIEvents::lockMessage(5, "Lap Race"), "Complete 5 more Lap Race \nLevels To Unlock");
    EXPECT_EQ(GUIEvents::lockMessage(1, "Smash Mode"),
              "Complete 1 more Smash Mode \nLevel To Unlock");
    load("MainMenu");
    // Levels 2 to 5 are four of the five needed, which leaves one, so the message needs the
    // singular "Level".
    openLevels(keys::SC_LEVEL_RANK, 5);
    load("MainMenu");
    click("PoliceChase");
    EXPECT_EQ(alertText(), "Complete 1 more Smash Mode \nLevel To Unlock");
}

// The explanation of a lock differs from a congratulation: it has no OK button and goes away by
// itself after TRANSIENT_SECONDS. inProgress tells which button's message is up and returns to
// ALERT_NONE once it has gone.
TEST_F(MainMenuTest, ALockedButtonExplainsItselfForAFewSeconds) {
    load("MainMenu");
    click("SmashMode");
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
    EXPECT_TRUE(shown("LevelLockAlert"));
    EXPECT_FALSE(shown("AlertOk"));
    EXPECT_EQ(alertText(), "Complete 5 more Lap Race \nLevels To Unlock");
    EXPECT_EQ(events().inProgress, GUIEvents::ALERT_SMASH);
    // Stops one second before the message is due to close, so the second press comes while it is
    // still up.
    seconds(GUIEvents::TRANSIENT_SECONDS - 1);
    // Pressing the same button again does not start the time over.
    click("SmashMode");
    // The last second, the time the alert takes to shrink and a small margin. Had the second press
    // restarted the time, the message would still be showing here.
    seconds(1 + GUIEvents::POP_SECONDS + 0.1f);
    EXPECT_EQ(events().inProgress, GUIEvents::ALERT_NONE);
    EXPECT_EQ(alertScale(), 0);
    click("Drift");
    EXPECT_EQ(alertText(), "Stay tuned... Drift Mode \nComing Soon !");
    EXPECT_EQ(events().inProgress, GUIEvents::ALERT_DRIFT);
}

TEST_F(MainMenuTest, TheCongratulationClosesWithItsOkAndFreesTheFlag) {
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, 6);
    load("MainMenu");
    // Gives the congratulation time to pop up before the clicks. While it is open the flag button
    // must do nothing.
    frames(40);
    click("FlagButton");
    EXPECT_FALSE(shown("FlagSelector"));
    click("AlertOk");
    EXPECT_EQ(GUIEvents::isAlertActived, 0);
    EXPECT_FALSE(shown("AlertOk"));
    // The alert takes the clicks where it still shows as it shrinks away.
    seconds(GUIEvents::POP_SECONDS);
    click("FlagButton");
    EXPECT_TRUE(shown("FlagSelector"));
}

// One Escape does one thing: the first closes the alert and must not open the quit dialog as well,
// and the second, with no alert left, asks to quit.
TEST_F(MainMenuTest, EscapeClosesTheCongratulationBeforeAskingToQuit) {
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, 6);
    load("MainMenu");
    frames(40);
    key("Escape");
    EXPECT_EQ(GUIEvents::isAlertActived, 0);
    EXPECT_FALSE(shown("QuitPanel"));
    key("Escape");
    EXPECT_TRUE(shown("QuitPanel"));
}

// The congratulation is a pop-up: a click on a game type under it presses nothing, and the
// click on its OK does not also reach the button below.
TEST_F(MainMenuTest, AClickUnderTheCongratulationPressesNothingBehindIt) {
    // With a level screen registered, a click that got through to the lap race would show as a
    // change of scene.
    eng::Scenes::registerScene("LevelSelection", [] { eng::createObject("Levels"); });
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, 6);
    load("MainMenu");
    frames(40);
    // Kept for comparison, because a press that reached the locked police chase would replace this
    // text with its lock message.
    const std::string congratulation = alertText();
    click("PoliceChase");
    click("LapRace");
    EXPECT_EQ(GUIEvents::isAlertActived, 1);
    EXPECT_EQ(alertText(), congratulation);
    click("AlertOk");
    frames(1);
    EXPECT_EQ(GUIEvents::isAlertActived, 0);
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
}

TEST_F(MainMenuTest, AnOpenGameTypeGoesToTheLevelSelection) {
    // A stand-in level screen, so the load can be seen.
    eng::Scenes::registerScene("LevelSelection", [] { eng::createObject("Levels"); });
    load("MainMenu");
    openLevels(keys::LEVEL_RANK_SELECTION, 6);
    // Marks the smash mode as already announced. Otherwise the five open levels would bring up the
    // congratulation, and it would take the click meant for the button.
    SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_UNLOCKED);
    load("MainMenu");
    click("SmashMode");
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), "LevelSelection");
    EXPECT_EQ(SavedStore::getInt(keys::GAME_TYPE), toCode(GameType::SmashAndCrash));
}

// ---- the rider's name ----

struct NameCase {
    const char* name;
    const char* typed;
    const char* saved;
};
std::string caseName(const NameCase& c) {
    return c.name;
}
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// riderName is called without a menu, so these cases need neither a scene nor the MenuScene
// fixture.
class RiderNameTest : public ::testing::TestWithParam<NameCase> {};

// Blanks and tabs are cut from both ends only, so the one inside "Ana B" stays. A name with
// nothing left after the cut becomes "You".
TEST_P(RiderNameTest, TheSavedNameIsTheTypedOneTrimmedOrYou) {
    EXPECT_EQ(GUIEvents::riderName(GetParam().typed), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, RiderNameTest,
                         ::testing::Values(NameCase{"EmptyIsYou", "", "You"},
                                           NameCase{"BlanksAreYou", "  \t ", "You"},
                                           NameCase{"BlanksAroundAreTrimmed", "  Ana B ", "Ana B"},
                                           NameCase{"ANameStaysAsTyped", "Max", "Max"}),
                         case_names::ByCaseName{});

TEST_F(MainMenuTest, ATypedNameIsSavedWithTheLapRaceAndShownNextTime) {
    load("MainMenu");
    click("PlayerName");
    play("1 type Max\n");
    frames(2);
    // Return ends the typing here; the name reaches the store with the click on the game type that
    // follows.
    key("Return");
    EXPECT_FALSE(events().playerNameField->focused);
    click("LapRace");
    EXPECT_EQ(SavedStore::getString(keys::PLAYER_NAME), "Max");
    load("MainMenu");
    EXPECT_EQ(events().playerNameField->text, "Max");
}

// "You" is what the store holds for a player who typed nothing. The menu leaves the field empty
// for it, as if no name had been given.
TEST_F(MainMenuTest, AnEmptyNameIsSavedAsYouButNotShownBack) {
    load("MainMenu");
    click("LapRace");
    EXPECT_EQ(SavedStore::getString(keys::PLAYER_NAME), "You");
    load("MainMenu");
    EXPECT_EQ(events().playerNameField->text, "");
}

// Before, only the lap race saved the name typed: any other game type lost it.
TEST_F(MainMenuTest, ANameTypedRidesWithEveryGameType) {
    eng::Scenes::registerScene("LevelSelection", [] { eng::createObject("Levels"); });
    const std::pair<const char*, GameType> types[] = {{"LapRace", GameType::Rally},
                                                      {"KnockOut", GameType::KnockOut},
                                                      {"PoliceChase", GameType::HP},
                                                      {"SmashMode", GameType::SmashAndCrash}};
    for (const auto& [button, type] : types) {
        // Each turn starts from an empty store, so a name or game type saved by the turn before
        // cannot make this one pass.
        SavedStore::deleteAll();
        load("MainMenu");
        openLevels(keys::LEVEL_RANK_SELECTION, 6);
        openLevels(keys::SC_LEVEL_RANK, 6);
        // Both modes count as announced, so their buttons are open and no congratulation covers
        // the menu.
        SavedStore::setInt(keys::PLAY_SMASH_AND_CRASH, MODE_UNLOCKED);
        SavedStore::setInt(keys::PLAY_POLICE_CRASH, MODE_UNLOCKED);
        SavedStore::setString(keys::PLAYER_NAME, "Ana");
        load("MainMenu");
        // Set after the load, which fills the field with the saved "Ana". The click has to replace
        // that older name, not just fill an empty key.
        events().playerNameField->text = "Someone Else";
        click(button);
        EXPECT_EQ(SavedStore::getInt(keys::GAME_TYPE), toCode(type)) << button;
        EXPECT_EQ(SavedStore::getString(keys::PLAYER_NAME), "Someone Else") << button;
    }
}

// A name typed before reading the help or the records was lost on the way back.
TEST_F(MainMenuTest, ANameTypedIsThereAgainAfterTheHelpOrTheRecords) {
    for (const char* button : {"Help", "Records"}) {
        SavedStore::deleteAll();
        load("MainMenu");
        events().playerNameField->text = "Nia";
        click(button);
        frames(2);
        // Stops the test if the menu was never left, since the load below would then not be a
        // return from another scene.
        ASSERT_NE(eng::Scenes::current(), "MainMenu") << button;
        EXPECT_EQ(SavedStore::getString(keys::PLAYER_NAME), "Nia") << button;
        load("MainMenu");
        EXPECT_EQ(events().playerNameField->text, "Nia") << button;
    }
}

// A phone was told to press Tab, Enter and Esc, keys it does not have.
TEST_F(MainMenuTest, TheHintNamesOnlyTheWaysTheDeviceHas) {
    const struct {
        bool phone;
        const char* named;
        const char* notNamed;
    } cases[] = {{false, "Esc to go back", "back button"}, {true, "back button", "Esc"}};
    for (const auto& c : cases) {
        // The kind of device is switched before the load, so the menu is built for it and its hint
        // can be read straight away.
        play(c.phone ? "1 mobile 1\n" : "1 mobile 0\n");
        load("MainMenu");
        const std::string hint = object("Hint").getComponent<eng::Label>()->text;
        EXPECT_NE(hint.find(c.named), std::string::npos) << hint;
        EXPECT_EQ(hint.find(c.notNamed), std::string::npos) << hint;
    }
}

// ---- leaving ----

TEST_F(MainMenuTest, EscapeAsksBeforeQuittingAndNoStays) {
    load("MainMenu");
    frames(2);
    key("Escape");
    EXPECT_TRUE(shown("QuitPanel"));
    // No has the focus: Enter right away keeps the game running.
    key("Return");
    EXPECT_FALSE(shown("QuitPanel"));
    EXPECT_FALSE(engine.quitRequested());
    key("Escape");
    click("QuitYes");
    EXPECT_TRUE(engine.quitRequested());
}

// How the quit dialog is opened and closed by key, and which button had the focus before.
struct QuitDialogKeysCase {
    const char* name;
    // Name of the scene object whose button holds the focus before the dialog opens.
    const char* focusedBefore;
    const char* openKey;   // Escape anywhere, or Enter on the focused Quit button
    const char* closeKey;  // Escape, or Enter on No (focused first)
};
using case_names::caseName;
using case_names::PrintTo;

class QuitDialogFocusTest : public MenuScene,
                            public ::testing::WithParamInterface<QuitDialogKeysCase> {};

// Opening the dialog moves the focus to its No button, so the menu has to remember the button that
// had it. In the case with Enter, the first Return presses the focused Quit and the second presses
// No. The scene is not loaded again in between, so the pointer to the button stays good for the
// comparison.
TEST_P(QuitDialogFocusTest, ClosingTheDialogGivesTheFocusBackWhereItWas) {
    const QuitDialogKeysCase& c = GetParam();
    load("MainMenu");
    frames(2);
    MenuFocus* focus = object("MenuCanvasArea").getComponent<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    auto* before = object(c.focusedBefore).getComponent<ButtonListener>();
    ASSERT_NE(before, nullptr);
    focus->focus(*before);
    frames(1);
    key(c.openKey);
    ASSERT_TRUE(shown("QuitPanel"));
    key(c.closeKey);
    ASSERT_FALSE(shown("QuitPanel"));
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_EQ(focus->focused(), before) << focus->focused()->gameObject().name;
    // The ring is back on it too, and the keys go on from there.
    eng::GameObject* ring = eng::findObject("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->activeInHierarchy());
    // The ring is a child of the button it marks, so its parent shows where it is.
    EXPECT_EQ(ring->parent(), &before->gameObject());
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, QuitDialogFocusTest,
    ::testing::Values(QuitDialogKeysCase{"EscapeTwiceFromQuit", "Quit", "Escape", "Escape"},
                      QuitDialogKeysCase{"EnterOnQuitThenNo", "Quit", "Return", "Return"},
                      QuitDialogKeysCase{"EscapeTwiceFromAGameType", "KnockOut", "Escape",
                                         "Escape"}),
    case_names::ByCaseName{});

// A field being typed in takes Escape first: the key ends the typing and must not reach the menu,
// where it would open the quit dialog.
TEST_F(MainMenuTest, EscapeWhileTypingEndsTheTypingNotTheGame) {
    load("MainMenu");
    click("PlayerName");
    EXPECT_TRUE(events().playerNameField->focused);
    key("Escape");
    EXPECT_FALSE(events().playerNameField->focused);
    EXPECT_FALSE(shown("QuitPanel"));
}

TEST_F(MainMenuTest, HelpOpensFromTheMenuAndEscapeComesBack) {
    load("MainMenu");
    click("Help");
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), "Help");
    EXPECT_NE(eng::findObject("Controls")->getComponent<eng::Label>()->text.find("Keyboard"),
              std::string::npos);
    key("Escape");
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
    // A second trip, because the help has two ways back: Escape and its own button.
    click("Help");
    frames(1);
    click("HelpBack");
    frames(1);
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
}

TEST_F(MainMenuTest, OnAPhoneATapChoosesAndTheKeysShowNoRing) {
    load("MainMenu");
    // Read after the load, when the button exists, and put into the input script as the place of
    // the touch. The six frames run below take in both the touch and its release.
    const std::string at = centreOf("KnockOut");
    play("1 mobile 1\n3 touch begin 3 " + at + "\n5 touch end 3\n");
    frames(6);
    EXPECT_EQ(SavedStore::getInt(keys::GAME_TYPE), toCode(GameType::KnockOut));
    eng::GameObject* ring = eng::findObject("FocusRing");
    // Both no ring at all and a hidden one are accepted.
    EXPECT_TRUE(ring == nullptr || !ring->activeInHierarchy());
}

TEST_F(MainMenuTest, TheAutopilotPicksTheLapRace) {
    // Set before the load so that it is on from the menu's first frame. The autopilot chooses
    // after AUTOPILOT_FRAMES, and five more frames leave a margin. It types nothing, so the name
    // is saved as "You".
    MenuFocus::autopilot = true;
    load("MainMenu");
    frames(MenuFocus::AUTOPILOT_FRAMES + 5);
    EXPECT_EQ(SavedStore::getInt(keys::GAME_TYPE), toCode(GameType::Rally));
    EXPECT_EQ(SavedStore::getString(keys::PLAYER_NAME), "You");
}

// The store's notice (here: a folder where the store file should be, so nothing can be
// saved) is shown by the first scene.
TEST(MainMenuNoticeTest, TheStoresNoticeIsShownOnTheMainMenu) {
    // mkdtemp writes the folder's real name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/main_menu_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directory(dir / "progress.db");
    EXPECT_FALSE(SavedStore::open((dir / "progress.db").string()));
    // The text is taken from the store before any scene exists, so the label can be compared with
    // exactly what the store reported.
    const std::string notice = SavedStore::lastRecoveryNotice();
    ASSERT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
    {
        // The inner block ends the engine and its scenes before the store is closed and the folder
        // removed.
        eng::Engine engine;
        eng::Scenes::clearRegistry();
        scenes::registerAllScenes();
        engine.loadNow("MainMenu");
        engine.runFrames(2);
        eng::GameObject* shownNotice = eng::findObject("StoreNotice");
        ASSERT_NE(shownNotice, nullptr);
        EXPECT_EQ(shownNotice->getComponent<eng::Label>()->text, notice);
    }
    SavedStore::close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// The main menu's bottom row: rating and more games through the URL opener, share to the
// clipboard, with a click as a player gives it.
class MainMenuLinksTest : public MenuScene {
  protected:
    // The cast is unchecked: it holds only while the fixture's engine runs on the headless
    // backend, which records opened addresses and copied texts for the test to read.
    eng::HeadlessBackend& desktop() { return static_cast<eng::HeadlessBackend&>(engine.backend()); }
};

TEST_F(MainMenuLinksTest, RateAndMoreGamesOpenTheirAddressesAndShareCopies) {
    load("MainMenu");
    frames(2);
    click("RateUs");
    click("MoreGames");
    click("Share");
    // The list is compared in the order of the clicks. It also shows that sharing opens no
    // address, as that would add a third entry.
    const std::vector<std::string> expected{links::RATE_US_URL, links::MORE_APPS_URL};
    EXPECT_EQ(desktop().urlOpener().opened, expected);
    ASSERT_EQ(desktop().clipboard().texts.size(), 1u);
    // The shared text may say more than the address, so it is searched and not compared whole.
    EXPECT_NE(desktop().clipboard().texts[0].find(links::SHARE_URL), std::string::npos);
    EXPECT_TRUE(log.contains("OpenRateUsURL Invoked"));
}

}  // namespace
}  // namespace tr::test
