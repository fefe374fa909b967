// The level preview: its field of 16 racers from the saved draw, the player's own row, the
// level shown, and a race that spawns exactly the rivals the preview showed.
#include "results/level_review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../case_names.h"
#include "../menus/menu_fixture.h"
#include "content/library.h"
#include "progress/monitor.h"
#include "race/game_play.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

using case_names::caseName;
using case_names::PrintTo;

// The accessors read the live screen through LevelReview::agent without a null check, so a test
// must call load("LevelReview") before using them.
class LevelReviewTest : public LevelScreenScene {
  protected:
    LevelReview& review() { return *LevelReview::agent; }
    // Returns a copy of the label's text, so the result can be kept after the scene changes.
    std::string name(int row) { return review().playerNameLabels[static_cast<size_t>(row)]->text; }
    eng::Picture& flag(int row) { return *review().rwFlags[static_cast<size_t>(row)]; }
};

struct RivalCase {
    const char* name;
    int index;
    int flag;  // LevelReview::NO_FLAG for none
};

class RivalRow : public ::testing::TestWithParam<RivalCase> {};

// Calls rivalRow directly, with no scene loaded. An index outside the roster must give an empty
// name along with no flag.
TEST_P(RivalRow, NamesTheRosterEntryWithTheFlagOfItsIndex) {
    const RivalCase& c = GetParam();
    const LevelReview::Row row = LevelReview::rivalRow(c.index);
    EXPECT_EQ(row.flag, c.flag);
    // Decides whether playerNames may be read at all: casting -1 to size_t would give a huge
    // subscript.
    const bool inRoster = c.index >= 0 && c.index < Monitor::ROSTER_SIZE;
    EXPECT_EQ(row.name, inRoster ? Monitor::playerNames[static_cast<size_t>(c.index)] : "");
}

// Flags repeat every 16 roster entries: 47 % 16 = 15 and 99 % 16 = 3. The indexes -1 and 100 sit
// just outside the two ends of the roster.
INSTANTIATE_TEST_SUITE_P(LevelReview, RivalRow,
                         ::testing::Values(RivalCase{"FirstEntry", 0, 0},
                                           RivalCase{"RepeatedNameKeepsItsOwnFlag", 47, 15},
                                           RivalCase{"LastEntry", 99, 3},
                                           RivalCase{"NegativeIndexHasNoFlag", -1, -1},
                                           RivalCase{"IndexPastTheRosterHasNoFlag", 100, -1}),
                         case_names::ByCaseName());

TEST_F(LevelReviewTest, RowsShowTheDrawnRivalsThenThePlayer) {
    // The saved flag counts from 1 while flag pictures count from 0, so 5 here is content::flag(4)
    // below.
    eng::SavedStore::setInt(keys::SELECTED_FLAG, 5);
    eng::SavedStore::setString(keys::PLAYER_NAME, "Rosa");
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, 7);
    load("LevelReview");
    // Read after the load, because loading the screen makes the draw and saves it.
    const std::vector<int> drawn = Monitor::getSelectedPlayersIndexes();
    // An ASSERT, since the loop subscripts drawn up to PLAYER_ROW and a shorter draw would be read
    // past its end.
    ASSERT_EQ(drawn.size(), 15u);
    std::set<int> flags;
    for (int i = 0; i < LevelReview::PLAYER_ROW; ++i) {
        const int index = drawn[static_cast<size_t>(i)];
        EXPECT_EQ(name(i), Monitor::playerNames[static_cast<size_t>(index)]) << i;
        EXPECT_EQ(flag(i).texture, content::flag(index % 16)) << i;
        flags.insert(index % 16);
    }
    // Fifteen rivals with fifteen different flags out of 16 leave exactly one unused; the next
    // check requires that one to be the player's, index 4.
    EXPECT_EQ(flags.size(), 15u);
    EXPECT_EQ(flags.count(4), 0u);
    EXPECT_EQ(name(LevelReview::PLAYER_ROW), "Rosa");
    EXPECT_EQ(flag(LevelReview::PLAYER_ROW).texture, content::flag(4));
    const eng::Color teal = review().imgStrips[LevelReview::PLAYER_ROW]->color;
    EXPECT_FLOAT_EQ(teal.g, 100 / 255.0f);
    EXPECT_EQ(review().levelNameLabel->text, "Level 7");
    // Level numbers start at 1 and the images at 0, so level 7 shows levelImages[6].
    EXPECT_EQ(review().rwLevelDisplay->texture, review().levelImages[6]);
}

TEST_F(LevelReviewTest, EveryVisitDrawsANewField) {
    load("LevelReview");
    // Kept as a copy, because the second load overwrites the same key with its own draw.
    const std::string first = eng::SavedStore::getString(keys::SELECTED_PLAYER_NAME_INDEXES);
    load("LevelReview");
    EXPECT_NE(eng::SavedStore::getString(keys::SELECTED_PLAYER_NAME_INDEXES), first);
}

struct PlayerCase {
    const char* name;
    const char* savedName;
    // Counts from 1 as stored, whereas shownFlag below counts from 0.
    int savedFlag;
    const char* shownName;
    int shownFlag;
};

// Uses WithParamInterface rather than TestWithParam because the scene fixture already brings in
// testing::Test, which must be a base only once.
class PlayerRow : public LevelScreenScene, public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerRow, ShowsTheSavedNameAndFlagOrSafeDefaults) {
    const PlayerCase& c = GetParam();
    eng::SavedStore::setString(keys::PLAYER_NAME, c.savedName);
    eng::SavedStore::setInt(keys::SELECTED_FLAG, c.savedFlag);
    const LevelReview::Row row = LevelReview::playerRow();
    EXPECT_EQ(row.name, c.shownName);
    EXPECT_EQ(row.flag, c.shownFlag);
}

// Saved flags 1 to 16 map to 0 to 15, so 16 gives 15. Values outside that range, here 0, 17 and
// -3, fall back to picture 1, not picture 0. An empty name becomes "You" and leaves the flag
// alone.
INSTANTIATE_TEST_SUITE_P(
    LevelReview, PlayerRow,
    ::testing::Values(PlayerCase{"SavedNameAndFlag", "Ines", 16, "Ines", 15},
                      PlayerCase{"EmptyNameIsYou", "", 1, "You", 0},
                      PlayerCase{"UnsetFlagIsTheDefault", "Ines", 0, "Ines", 1},
                      PlayerCase{"FlagPastTheLastIsTheDefault", "Ines", 17, "Ines", 1},
                      PlayerCase{"NegativeFlagIsTheDefault", "Ines", -3, "Ines", 1}),
    case_names::ByCaseName());

// The rivals spawned are the previewed ones, each under its previewed name.
TEST_F(LevelReviewTest, TheRaceSpawnsExactlyThePreviewedRivals) {
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, 1);
    load("LevelReview");
    // Multisets ignore spawn order but keep duplicates, which matters because roster names can
    // repeat. The indexes tell apart two rivals who share a name.
    std::multiset<std::string> previewed;
    std::multiset<int> previewedIndexes;
    // Taken before Start is clicked, so the expected field is the one previewed, whatever the race
    // does to the saved draw.
    const std::vector<int> drawn = Monitor::getSelectedPlayersIndexes();
    for (int i = 0; i < LevelReview::PLAYER_ROW; ++i) {
        previewed.insert(name(i));
        previewedIndexes.insert(drawn[static_cast<size_t>(i)]);
    }
    click("Start");
    ASSERT_EQ(eng::Scenes::current(), "GamePlay");
    frames(2);
    ASSERT_NE(GamePlay::agent, nullptr);
    std::multiset<std::string> raced;
    std::multiset<int> racedIndexes;
    for (Opponent* o : GamePlay::agent->opponentsParent->getComponentsInChildren<Opponent>()) {
        // Traffic cars are Opponent components too, but they are not part of the drawn field.
        if (o->type == Opponent::TYPE_TRAFFIC) continue;
        raced.insert(o->name);
        racedIndexes.insert(o->assignedIndex);
    }
    EXPECT_EQ(raced, previewed);
    EXPECT_EQ(racedIndexes, previewedIndexes);
}

// A saved level no race can ride is shown as the level the race then rides.
class BadSelectedLevel : public LevelReviewTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadSelectedLevel, ThePreviewShowsTheLevelTheRaceRides) {
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, GetParam());
    load("LevelReview");
    // Copied before Start leaves this screen, for comparison with the level the race reports.
    const std::string shown = review().levelNameLabel->text;
    click("Start");
    ASSERT_EQ(eng::Scenes::current(), "GamePlay");
    frames(2);
    ASSERT_NE(GamePlay::agent, nullptr);
    // The fallback level itself is not fixed here; preview and race only have to agree on it.
    EXPECT_EQ(shown, "Level " + std::to_string(GamePlay::agent->currentLevel));
}

// Two values below level 1 and two above the playable range, so both ends are covered.
INSTANTIATE_TEST_SUITE_P(Saved, BadSelectedLevel, ::testing::Values(0, -3, 31, 45));

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

struct ReviewKey {
    const char* name;
    const char* key;
    const char* scene;
};

class ReviewKeys : public LevelScreenScene, public ::testing::WithParamInterface<ReviewKey> {};

// Level 2 in a Rally is saved first, so that Return has a race to start; Escape must lead to the
// level list under the same settings.
TEST_P(ReviewKeys, LeadWhereTheirButtonsDo) {
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, 2);
    load("LevelReview");
    // A key in the very frame a screen first answers is not taken; a person is slower.
    frames(2);
    // For Return the script is two lines, "1 press Return" and "2 release Return", so the key is
    // let go again after the press.
    play(std::string("1 press ") + GetParam().key + "\n2 release " + GetParam().key + "\n");
    // The scene is checked only after further frames, giving the key press time to take effect.
    frames(3);
    EXPECT_EQ(eng::Scenes::current(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(LevelReview, ReviewKeys,
                         ::testing::Values(ReviewKey{"EnterStartsTheRace", "Return", "GamePlay"},
                                           ReviewKey{"EscapeGoesBackToTheLevels", "Escape",
                                                     "LevelSelection"}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
