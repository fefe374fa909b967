// The player's records on the level screens and the records list: each screen reads the
// record of its own game type and level, a level without one (or with a damaged one) shows
// none, and the list pages through the game types with the keys.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "menu_fixture.h"
#include "menus/button_responder_level.h"
#include "menus/button_responder_levels.h"
#include "menus/level_board.h"
#include "menus/level_selection.h"
#include "menus/records_screen.h"
#include "progress/level_flow.h"
#include "progress/records.h"
#include "results/level_review.h"
#include "results/record_line.h"

namespace tr::test {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// Saves records into the store, loads a level screen and compares the text of its record label
// with an exact string. The store carries the state between the steps: the tests write the
// records, the game type and the level there before a scene loads, and the screens pick them up
// from it. The first half runs a table over four places that show a record, plus one check of the
// log. The second half drives the records list with keys, clicks and the autopilot, and checks the
// page, a row's figures and the marked tab.
constexpr int LEVEL = 5;
// keepRecords writes nothing for this level. It lies below LEVEL, so opening the levels up to
// LEVEL covers its card too.
constexpr int BARE_LEVEL = 4;

// One level kept in two game types, the lap race's score the board flow may leave (it is never
// shown), and a damaged knock-out time of the same level.
void keepRecords() {
    // 83.25 seconds is 1 minute, 23 seconds and 25 hundredths, shown as 01.23.25. Both good times
    // are exact in binary, so rounding cannot shift their last digits.
    eng::SavedStore::setFloat(recordTimeKey(GameType::Rally, LEVEL), 83.25f);
    // The lap race cases expect the time alone, so a screen that printed this 50 would fail the
    // exact comparison.
    eng::SavedStore::setInt(recordScoreKey(GameType::Rally, LEVEL), 50);
    eng::SavedStore::setFloat(recordTimeKey(GameType::HP, LEVEL), 61.5f);
    eng::SavedStore::setInt(recordScoreKey(GameType::HP, LEVEL), 420);
    // A time below zero cannot be a record. The cases that read it expect the same text as for a
    // level with nothing saved.
    eng::SavedStore::setFloat(recordTimeKey(GameType::KnockOut, LEVEL), -3.0f);
}

// The value picks the branch of shownFor, that is, the scene to load and the label to read.
enum class Screen { SelectionCard, BoardPage, Preview, RecordsRow };

struct ShownCase {
    const char* name;
    Screen screen;
    GameType gameType;
    int level;
    // The whole text of the label, line break and spaces included. An empty string means the label
    // must be blank.
    const char* shows;
};

// The scene fixture is a GoogleTest fixture already, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class RecordShown : public LevelScreenScene, public ::testing::WithParamInterface<ShownCase> {
  protected:
    // The text the screen shows for the case's level, after loading it for the game type.
    std::string shownFor(const ShownCase& c) {
        // Both choices are saved before the switch, because its branches load the scene that has
        // to find them.
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(c.gameType));
        eng::SavedStore::setInt(keys::SELECTED_LEVEL, c.level);
        switch (c.screen) {
            case Screen::SelectionCard:
                openUpTo(LEVEL);
                load("LevelSelection");
                return LevelSelection::agent->levelButton(c.level)->recordLabel->text;
            case Screen::BoardPage:
                // The board shares the LevelSelection scene with the cards, so the flow has to be
                // chosen before the load.
                chooseLevelFlow(LevelFlow::Board);
                load("LevelSelection");
                return LevelsManager::agent->page(c.level)->recordLabel->text;
            case Screen::Preview:
                load("LevelReview");
                // No level is passed here: the preview has one label, and its level comes from the
                // saved choice.
                return LevelReview::agent->recordLabel->text;
            case Screen::RecordsRow:
                load("Records");
                return object("Figures" + std::to_string(c.level)).getComponent<eng::Label>()->text;
        }
        // No case expects this text, so a screen without a branch fails instead of passing as a
        // blank label.
        return "<no screen>";
    }
};

TEST_P(RecordShown, ReadsItsOwnGameTypeAndLevel) {
    const ShownCase& c = GetParam();
    // All the records are saved in each case, so a screen that read another game type's key would
    // show that type's figures and fail.
    keepRecords();
    EXPECT_EQ(shownFor(c), c.shows);
}

// The same record differs by screen: the card puts the points on a second line, the board page
// puts them after two spaces, and the list row drops the word Best. Without a record the row shows
// dashes, while the other three stay blank.
INSTANTIATE_TEST_SUITE_P(
    LevelScreens, RecordShown,
    ::testing::Values(
        ShownCase{"SelectionCardLapRace", Screen::SelectionCard, GameType::Rally, LEVEL,
                  "Best 01.23.25"},
        ShownCase{"SelectionCardPoliceChaseAddsTheScoreBelow", Screen::SelectionCard, GameType::HP,
                  LEVEL, "Best 01.01.50\n420 pts"},
        ShownCase{"SelectionCardDamagedKnockOutShowsNothing", Screen::SelectionCard,
                  GameType::KnockOut, LEVEL, ""},
        ShownCase{"SelectionCardSmashModeWithoutRecordShowsNothing", Screen::SelectionCard,
                  GameType::SmashAndCrash, LEVEL, ""},
        ShownCase{"SelectionCardLevelWithoutRecordShowsNothing", Screen::SelectionCard,
                  GameType::Rally, BARE_LEVEL, ""},
        ShownCase{"BoardPageLapRace", Screen::BoardPage, GameType::Rally, LEVEL, "Best 01.23.25"},
        ShownCase{"BoardPagePoliceChaseAddsTheScore", Screen::BoardPage, GameType::HP, LEVEL,
                  "Best 01.01.50  420 pts"},
        ShownCase{"BoardPageDamagedKnockOutShowsNothing", Screen::BoardPage, GameType::KnockOut,
                  LEVEL, ""},
        ShownCase{"BoardPageLevelWithoutRecordShowsNothing", Screen::BoardPage, GameType::HP,
                  BARE_LEVEL, ""},
        ShownCase{"PreviewLapRace", Screen::Preview, GameType::Rally, LEVEL, "Best 01.23.25"},
        ShownCase{"PreviewLevelWithoutRecordShowsNothing", Screen::Preview, GameType::Rally,
                  BARE_LEVEL, ""},
        ShownCase{"RecordsRowLapRace", Screen::RecordsRow, GameType::Rally, LEVEL, "01.23.25"},
        ShownCase{"RecordsRowPoliceChase", Screen::RecordsRow, GameType::HP, LEVEL,
                  "01.01.50  420 pts"},
        ShownCase{"RecordsRowDamagedKnockOutShowsDashes", Screen::RecordsRow, GameType::KnockOut,
                  LEVEL, "--"},
        ShownCase{"RecordsRowLevelWithoutRecordShowsDashes", Screen::RecordsRow, GameType::Rally,
                  BARE_LEVEL, "--"}),
    case_names::ByCaseName());

TEST_F(LevelScreenScene, ADamagedRecordIsLoggedAsNoRecord) {
    keepRecords();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::KnockOut));
    openUpTo(LEVEL);
    load("LevelSelection");
    // The key is built from the game type's code and the level, so 2 and 5 stand for the knock-out
    // at LEVEL.
    EXPECT_TRUE(log.contains("RecordTime_2_5"));
    EXPECT_TRUE(log.contains("no record"));
}

// ---- the records list ----

class RecordsList : public LevelScreenScene {
  protected:
    // The keys reach the tabs once the screen has settled, as a player's first key would.
    static constexpr int SETTLE_FRAMES = 5;
    // The panel belongs to the Records scene, so load that scene before calling this.
    RecordsScreen& screen() { return *object("RecordsPanel").getComponent<RecordsScreen>(); }
    std::string row(int level) {
        return object("Figures" + std::to_string(level)).getComponent<eng::Label>()->text;
    }
    bool tabStandsOut(GameType gameType) {
        // The mark's name ends in the game type's code, as in TabMark2 for the knock-out.
        return shown("TabMark" + std::to_string(toCode(gameType)));
    }
};

TEST_F(RecordsList, OpensOnTheGameTypeLastRidden) {
    keepRecords();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::HP));
    load("Records");
    EXPECT_EQ(screen().page(), GameType::HP);
    EXPECT_EQ(row(LEVEL), "01.01.50  420 pts");
    EXPECT_TRUE(tabStandsOut(GameType::HP));
    EXPECT_FALSE(tabStandsOut(GameType::Rally));
}

TEST_F(RecordsList, ArrowsAndEnterTurnThePagesAndEveryRowFollows) {
    keepRecords();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    load("Records");
    frames(SETTLE_FRAMES);
    // The key presses below are counted from the lap race page, so the test stops here if another
    // page is open.
    ASSERT_EQ(row(LEVEL), "01.23.25");
    // The arrow moves along the tabs and Return opens the one reached. The next tab is the
    // knock-out, whose damaged time gives dashes.
    key("Right");
    key("Return");
    EXPECT_EQ(screen().page(), GameType::KnockOut);
    EXPECT_EQ(row(LEVEL), "--");
    key("Right");
    key("Return");
    EXPECT_EQ(screen().page(), GameType::HP);
    EXPECT_EQ(row(LEVEL), "01.01.50  420 pts");
    EXPECT_EQ(row(BARE_LEVEL), "--");
    EXPECT_TRUE(tabStandsOut(GameType::HP));
    EXPECT_FALSE(tabStandsOut(GameType::Rally));
    // Two steps back pass over the knock-out tab, and a single Return opens the lap race page.
    key("Left");
    key("Left");
    key("Return");
    EXPECT_EQ(screen().page(), GameType::Rally);
    EXPECT_EQ(row(LEVEL), "01.23.25");
}

TEST_F(RecordsList, ATabClickedShowsItsPage) {
    keepRecords();
    load("Records");
    click("Tab3");
    EXPECT_EQ(screen().page(), GameType::HP);
    EXPECT_EQ(row(LEVEL), "01.01.50  420 pts");
}

TEST_F(RecordsList, TheAutopilotLeavesThroughBack) {
    MenuFocus::autopilot = true;
    load("Records");
    // Ten frames beyond the autopilot's wait leave room for the press and the change of scene.
    frames(MenuFocus::AUTOPILOT_FRAMES + 10);
    EXPECT_EQ(eng::Scenes::current(), "MainMenu");
}

TEST_F(RecordsList, TheMainMenusRecordsButtonOpensIt) {
    load("MainMenu");
    click("Records");
    frames(2);
    EXPECT_EQ(eng::Scenes::current(), "Records");
}

}  // namespace
}  // namespace tr::test
