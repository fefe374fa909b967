// The standings panel: which positions its six rows show for the player's rank, the names
// shortened for display, a change readable on every frame, and the player's row tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "hud/rank_pallets_manager.h"
#include "platform/engine.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr::testing {
namespace {

// Builds a bare standings panel by hand and reads it back as text: SetUp adds a manager, gives
// each row a plate with an image and two labels, and names the positions "R1", "R2" and so on. A
// test moves the player with standAt or renames positions with setName, and engine frames then let
// the panel refresh. The helpers positions, names and greenRow turn the labels and plate colours
// into values that can be compared. The saved game type and GamePlay::player are global state, so
// SetUp prepares both before the panel is created.
class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::SavedStore::deleteAll();
        // The lap race must be saved before the panel runs: under the knock-out type the panel
        // switches its own object off, as the PanelVisibility test shows.
        eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::Rally));
        eng::GameObject& bikeObj = eng::createObject("Bike");
        bikeObj.setActive(false);
        bike = &bikeObj.addComponent<Player>();
        GamePlay::player = bike;
        bike->name = "Me";
        eng::GameObject& panelObj = eng::createObject("Standings");
        panel = &panelObj.addComponent<RankPalletsManager>();
        for (int row = 0; row < RankPalletsManager::ROWS; ++row) {
            eng::GameObject& plate = eng::createObject("Row", &panelObj);
            plate.addComponent<eng::Image>();
            panel->positionLabels[static_cast<size_t>(row)] =
                &eng::createObject("Position", &plate).addComponent<eng::Label>();
            panel->nameLabels[static_cast<size_t>(row)] =
                &eng::createObject("Name", &plate).addComponent<eng::Label>();
        }
        // The panel gets its first frame before the names go in, so nothing it sets up then can
        // replace them.
        engine.step();
        for (int p = 1; p <= RankPalletsManager::POSITIONS; ++p)
            panel->setName(p, "R" + std::to_string(p));
    }
    // The pointer is static and outlives the fixture; left set, it would still point at this
    // test's bike when the next test begins.
    void TearDown() override { GamePlay::player = nullptr; }

    // Puts the player at `rank` (its name there) and lets the panel refresh and fold.
    void standAt(int rank) {
        bike->rank = rank;
        // This overwrites the rider at that rank and does not restore the position the player came
        // from, so a test that moves the player twice must rename the old position itself.
        panel->setName(rank, bike->name);
        engine.runSeconds(1.0f);
    }
    // A space follows each entry, the last one included, which is why the expected strings end in
    // a space.
    std::string positions() const {
        std::string out;
        for (const auto& l : panel->positionLabels) out += l->text + " ";
        return out;
    }
    std::string names() const {
        std::string out;
        for (const auto& l : panel->nameLabels) out += l->text + " ";
        return out;
    }
    // Goes from each position label to its parent plate and compares the plate's image colour. The
    // result is the first tinted row counted from 0, or -1 when no row carries the player's
    // colour.
    int greenRow() const {
        for (int row = 0; row < RankPalletsManager::ROWS; ++row) {
            const auto* plate =
                panel->positionLabels[static_cast<size_t>(row)]->gameObject().parent();
            if (plate->getComponent<eng::Image>()->color == RankPalletsManager::playerRowColor())
                return row;
        }
        return -1;
    }

    eng::Engine engine;
    Player* bike = nullptr;
    RankPalletsManager* panel = nullptr;
};

// The rank counts from 1 but greenRow counts from 0: at rank 9 the rows read 1 2 3 8 9 10, so the
// player stands in row 4.
struct RowsCase {
    const char* name;
    int rank;
    const char* positions;
    const char* names;
    int greenRow;
    friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
};

class PanelRowsTest : public PanelTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(PanelRowsTest, TheRowsFollowThePlayersPosition) {
    const RowsCase& c = GetParam();
    standAt(c.rank);
    EXPECT_EQ(positions(), c.positions);
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(greenRow(), c.greenRow);
}

// The top three rows keep positions 1 to 3 and the lower three follow the player. Rank 9 gives 8 9
// 10, while at the ends the lower group is held in range: rank 1 gives 4 5 6 and rank 16 gives 14
// 15 16.
INSTANTIATE_TEST_SUITE_P(
    Ranks, PanelRowsTest,
    ::testing::Values(RowsCase{"First", 1, "1 2 3 4 5 6 ", "Me R2 R3 R4 R5 R6 ", 0},
                      RowsCase{"Ninth", 9, "1 2 3 8 9 10 ", "R1 R2 R3 R8 Me R10 ", 4},
                      RowsCase{"Last", 16, "1 2 3 14 15 16 ", "R1 R2 R3 R14 R15 Me ", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses a manager of its own, because SetUp has already named every position of the fixture's
// panel.
TEST_F(PanelTest, BeforeAnyoneRacesEveryRowShowsDashes) {
    RankPalletsManager fresh;
    for (int i = 0; i < RankPalletsManager::POSITIONS; ++i) EXPECT_EQ(fresh.getNameAt(i), "---");
}

// setName takes a position from 1 and getNameAt an index from 0, so position 2 is read at index 1.
// The dots come on top of the thirteen kept characters, making sixteen.
TEST_F(PanelTest, LongNamesAreCutToThirteenCharactersAndDots) {
    panel->setName(1, "ABCDEFGHIJKLM");   // 13: kept
    panel->setName(2, "ABCDEFGHIJKLMN");  // 14: cut
    EXPECT_EQ(panel->getNameAt(0), "ABCDEFGHIJKLM");
    EXPECT_EQ(panel->getNameAt(1), "ABCDEFGHIJKLM...");
}

TEST_F(PanelTest, DroppingFromThirdToFifthRewritesTheThirdRowAtOnceKeepingItsTint) {
    standAt(3);
    ASSERT_EQ(greenRow(), 2);
    // Without this the player's name would stay at position 3 as well, since standAt(5) writes
    // only position 5.
    panel->setName(3, "R3");
    standAt(5);
    EXPECT_EQ(panel->nameLabels[2]->text, "R3");
    // The top rows are written without the fold, so the old tint stays.
    const auto* plate = panel->positionLabels[2]->gameObject().parent();
    EXPECT_EQ(plate->getComponent<eng::Image>()->color, RankPalletsManager::playerRowColor());
}

// Two riders ahead of the player swap places; over every frame of the change each row reads
// the rider now at its position, no rider shows in two rows, no row is squashed, and the new
// names come back to full strength before the next refresh.
TEST_F(PanelTest, ARowChangeIsReadableOnEveryFrame) {
    standAt(5);
    ASSERT_EQ(names(), "R1 R2 R3 R4 Me R6 ");
    panel->setName(3, "R4");
    panel->setName(4, "R3");
    panel->setName(6, "R7");
    std::vector<float> strengths;
    // Counts the frames of one refresh period at sixty a second. The loop runs for two periods, so
    // a refresh falls inside it wherever the panel's timer stands at the start.
    const int frames = static_cast<int>(RankPalletsManager::UPDATE_INTERVAL * 60);
    for (int frame = 0; frame < frames * 2; ++frame) {
        engine.step();
        const std::string shown = names();
        if (shown == "R1 R2 R3 R4 Me R6 ") continue;  // not refreshed yet
        // Only the full old list or the full new one is accepted; a frame with some rows changed
        // and others not fails here.
        ASSERT_EQ(shown, "R1 R2 R4 R3 Me R7 ") << "frame " << frame;
        EXPECT_EQ(positions(), "1 2 3 4 5 6 ");
        EXPECT_EQ(greenRow(), 4);
        for (const auto& label : panel->nameLabels) {
            const eng::Vec3 scale = label->gameObject().transform.localScale;
            EXPECT_EQ(scale, eng::Vec3(1)) << label->text << " squashed, frame " << frame;
        }
        // Index 3 is position 4, whose name changed, so its alpha is recorded for the fade. Index
        // 4 is the player's own unchanged row and must stay at 1.
        strengths.push_back(panel->nameLabels[3]->color.a);
        EXPECT_EQ(panel->nameLabels[4]->color.a, 1) << "the unchanged row stays whole";
    }
    ASSERT_FALSE(strengths.empty()) << "the panel never refreshed";
    EXPECT_LT(strengths.front(), 0.5f) << "the changed row comes in faded";
    EXPECT_TRUE(std::is_sorted(strengths.begin(), strengths.end())) << "and only strengthens";
    EXPECT_EQ(strengths.back(), 1);
    EXPECT_EQ(panel->nameLabels[5]->color.a, 1);
}

// Hiding the panel does not stop its work: it is still reachable through agent, and setName still
// stores position 2 at index 1.
TEST(PanelVisibility, TheListServesEveryGameTypeButThePanelShowsOnlyInTheLapRace) {
    eng::Engine engine;
    eng::SavedStore::deleteAll();
    eng::SavedStore::setInt(keys::GAME_TYPE, toCode(GameType::KnockOut));
    eng::GameObject& obj = eng::createObject("Standings");
    auto& panel = obj.addComponent<RankPalletsManager>();
    engine.step();
    EXPECT_FALSE(obj.activeSelf());
    EXPECT_EQ(RankPalletsManager::agent, &panel);
    panel.setName(2, "Ana");
    EXPECT_EQ(panel.namesAsPerPositions[1], "Ana");
}

}  // namespace
}  // namespace tr::testing
