// The saved level flow and the conversion of the level ranks when a store with progress
// changes flow: no level changes its lock or medal, either way or back again.
#include "progress/level_flow.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "scenes/registry.h"

namespace tr {
namespace {

using eng::SavedStore;

// What a player sees of a level: locked, open without a medal, or the medal's position.
enum class Look { Locked, Open, Medal1, Medal2, Medal3 };

Look lookOf(GameType gameType, int level, RankEncoding encoding) {
    const int value = SavedStore::getInt(rankKey(gameType, encoding, level));
    if (value == lockedRank(encoding)) return Look::Locked;
    if (value == unlockedRank(encoding)) return Look::Open;
    return static_cast<Look>(static_cast<int>(Look::Medal1) + value - 1);
}

std::map<std::string, Look> looks(RankEncoding encoding) {
    std::map<std::string, Look> out;
    for (const GameType t : GAME_TYPES)
        for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
            out[std::to_string(toCode(t)) + "/" + std::to_string(n)] = lookOf(t, n, encoding);
    return out;
}

class LevelFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { SavedStore::deleteAll(); }

    // A selection-flow store after some racing: the first-run set-up, medals and unlocks.
    void selectionProgress() {
        SavedStore::setInt(keys::FIRST_TIME_FLAG, 1);
        // Locks are written out because a missing key would read as open in this flow. One of the
        // four game types gets no keys, so all its levels look open and must still do so on the
        // board, where a missing key means locked.
        for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n) {
            SavedStore::setInt(levelKey(keys::LEVEL_RANK_SELECTION, n), SELECTION_RANK_LOCKED);
            SavedStore::setInt(levelKey(keys::HP_LEVEL_RANK, n), SELECTION_RANK_LOCKED);
            SavedStore::setInt(levelKey(keys::SC_LEVEL_RANK, n), SELECTION_RANK_LOCKED);
        }
        // Comes after the loop, which would otherwise lock these levels again.
        SavedStore::setInt("LevelRank_1", 1);
        SavedStore::setInt("LevelRank_2", 3);
        SavedStore::setInt("LevelRank_3", SELECTION_RANK_UNLOCKED);
        SavedStore::setInt("HPLevelRank1", 2);
        SavedStore::setInt("HPLevelRank2", SELECTION_RANK_UNLOCKED);
        SavedStore::setInt("SCLevelRank1", SELECTION_RANK_UNLOCKED);
    }

    eng::ScopedLogCapture log;
};

TEST_F(LevelFlowTest, SelectionProgressReadsTheSameOnTheBoardAndBackAgain) {
    selectionProgress();
    const auto before = looks(RankEncoding::LevelSelection);
    // True means that ranks were converted; merely saving the choice returns false.
    EXPECT_TRUE(chooseLevelFlow(LevelFlow::Board));
    EXPECT_EQ(looks(RankEncoding::LevelBoard), before);
    EXPECT_EQ(SavedStore::getInt("LevelRank1"), 1);
    EXPECT_EQ(SavedStore::getInt("LevelRank3"), BOARD_RANK_UNLOCKED);
    EXPECT_EQ(SavedStore::getInt("LevelRank4"), BOARD_RANK_LOCKED);
    // This game type uses the same key in both flows, so its rank is recoded in place. Converting
    // it a second time in the same direction would misread the new code.
    EXPECT_EQ(SavedStore::getInt("HPLevelRank2"), BOARD_RANK_UNLOCKED);
    EXPECT_TRUE(chooseLevelFlow(LevelFlow::Selection));
    EXPECT_EQ(looks(RankEncoding::LevelSelection), before);
    EXPECT_TRUE(log.contains("Level ranks converted from the selection flow to the board flow"));
}

TEST_F(LevelFlowTest, BoardProgressReadsTheSameInTheSelectionAndBackAgain) {
    SavedStore::setString(keys::LEVEL_FLOW, LEVEL_FLOW_BOARD);
    SavedStore::setInt("LevelRank1", 2);
    SavedStore::setInt("LevelRank2", BOARD_RANK_UNLOCKED);
    SavedStore::setInt("CheckpointLevelRank1", BOARD_RANK_UNLOCKED);
    SavedStore::setInt("SCLevelRank1", 3);
    auto before = looks(RankEncoding::LevelBoard);
    // The police chase was never ridden on the board: it comes out as a first run leaves it.
    before["3/1"] = Look::Open;
    EXPECT_TRUE(chooseLevelFlow(LevelFlow::Selection));
    EXPECT_EQ(looks(RankEncoding::LevelSelection), before);
    // The board never runs the first-run set-up; it must not run over the converted ranks now.
    EXPECT_EQ(SavedStore::getInt(keys::FIRST_TIME_FLAG), 1);
    // Levels the board never wrote past the first are locked in the selection too.
    EXPECT_EQ(SavedStore::getInt("LevelRank_3"), SELECTION_RANK_LOCKED);
    EXPECT_EQ(SavedStore::getInt("HPLevelRank1"), SELECTION_RANK_UNLOCKED);
    EXPECT_EQ(SavedStore::getInt("HPLevelRank2"), SELECTION_RANK_LOCKED);
    EXPECT_TRUE(chooseLevelFlow(LevelFlow::Board));
    EXPECT_EQ(looks(RankEncoding::LevelBoard), before);
}

TEST_F(LevelFlowTest, AFreshStoreOnlyRemembersTheChoice) {
    EXPECT_FALSE(chooseLevelFlow(LevelFlow::Board));
    EXPECT_EQ(levelFlow(), LevelFlow::Board);
    EXPECT_EQ(rankEncodingForFlow(), RankEncoding::LevelBoard);
    const auto saved = SavedStore::all();
    // An assertion rather than an expectation, since the next line reads the first entry.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].key, keys::LEVEL_FLOW);
}

TEST_F(LevelFlowTest, ChoosingTheSavedFlowAgainConvertsNothing) {
    selectionProgress();
    const auto before = SavedStore::all();
    // No flow has been saved yet and that already counts as the selection, so choosing it leaves
    // the ranks alone.
    EXPECT_FALSE(chooseLevelFlow(LevelFlow::Selection));
    EXPECT_EQ(looks(RankEncoding::LevelSelection).size(), 120u);
    EXPECT_EQ(SavedStore::all().size(), before.size() + 1);  // only the choice is added
    EXPECT_EQ(SavedStore::getInt("LevelRank_3"), SELECTION_RANK_UNLOCKED);
}

TEST_F(LevelFlowTest, AnUnknownSavedFlowReadsAsTheSelectionWithAMessage) {
    SavedStore::setString(keys::LEVEL_FLOW, "sideways");
    EXPECT_EQ(levelFlow(), LevelFlow::Selection);
    EXPECT_TRUE(log.contains("Saved level flow 'sideways'"));
    // A number stored under the key, where a string is expected, must fall back in the same way.
    SavedStore::setInt(keys::LEVEL_FLOW, 2);
    EXPECT_EQ(levelFlow(), LevelFlow::Selection);
}

TEST_F(LevelFlowTest, ConvertedBoardProgressSurvivesTheMainMenusFirstStart) {
    SavedStore::setString(keys::LEVEL_FLOW, LEVEL_FLOW_BOARD);
    SavedStore::setInt("LevelRank1", 1);
    SavedStore::setInt("LevelRank2", BOARD_RANK_UNLOCKED);
    // The conversion also sets the first-run flag. Without it the menu's set-up could write its
    // starting ranks over the converted ones.
    chooseLevelFlow(LevelFlow::Selection);
    // The registry outlives a single test, so it is emptied before the scenes are registered, and
    // both must happen before MainMenu is loaded by name.
    eng::Scenes::clearRegistry();
    scenes::registerAllScenes();
    eng::Engine engine;
    engine.loadNow("MainMenu");
    engine.runFrames(2);
    EXPECT_EQ(SavedStore::getInt("LevelRank_1"), 1);
    EXPECT_EQ(SavedStore::getInt("LevelRank_2"), SELECTION_RANK_UNLOCKED);
    EXPECT_EQ(SavedStore::getInt("LevelRank_3"), SELECTION_RANK_LOCKED);
}

TEST(LevelFlowNames, ParseOnlyTheTwoFlows) {
    EXPECT_EQ(parseLevelFlow("board"), LevelFlow::Board);
    EXPECT_EQ(parseLevelFlow("selection"), LevelFlow::Selection);
    // Names are matched with their exact case. Anything else yields no value, which leaves the
    // fallback to the caller.
    EXPECT_FALSE(parseLevelFlow("Board").has_value());
    EXPECT_FALSE(parseLevelFlow("").has_value());
    EXPECT_STREQ(levelFlowName(LevelFlow::Board), "board");
}

}  // namespace
}  // namespace tr
