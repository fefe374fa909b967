// The race's standings: ranking with ties, the last-place warning of the knock-out race, and
// which game types announce position changes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "../case_names.h"
#include "progress/progress_keys.h"
#include "race_fixture.h"
#include "ui/ui_blink.h"
#include "vehicles/opponent.h"

namespace tr::testing {
namespace {

// Checks how the race ranks the bike among its rivals, and what follows from a rank: the change of
// position that is announced and the last-place warning. SetUp() gives the race a parent for
// rivals and the HUD parts, and field() creates and starts the vehicles and then assigns their
// distances. The tests then call setRanks() directly and read rank, previousRank or the alert
// images. No frame runs between setting the distances and ranking, so the numbers are ranked
// exactly as written.
class StandingsTest : public RaceFixture {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines after it already use race.
        RaceFixture::SetUp();
        race->opponentsParent = eng::createObject("Opponents");
        hud = &eng::createObject("Hud");
        race->positionPopUpLabel =
            &eng::createObject("PositionPopUp", hud).addComponent<eng::Label>();
        race->positionAlert = &eng::createObject("PositionAlert", hud).addComponent<eng::Image>();
        race->positionAlertBg =
            &eng::createObject("PositionAlertBg", hud).addComponent<eng::Image>();
    }

    // A bike and rivals at the given distances, all started.
    void field(GameType gameType, std::initializer_list<float> rivalDistances, float bikeDistance) {
        // Meant to be called once per test: a second call would append to rivals, while the
        // distances are handed out again from index 0.
        setGameType(gameType);
        spawnBike();
        eng::Template tpl("Rival", [](eng::GameObject& root) { root.addComponent<Opponent>(); });
        for (float d : rivalDistances) {
            rivals.push_back(
                tpl.instantiate(eng::Vec3(0), eng::identityQuat(), race->opponentsParent.get())
                    .getComponent<Opponent>());
            (void)d;
        }
        // Starts the vehicles before the distances are written, so neither their start nor a frame
        // of riding can alter the values under test.
        run(1);
        size_t i = 0;
        for (float d : rivalDistances) rivals[i++]->distance = d;
        GamePlay::player->distance = bikeDistance;
    }

    eng::GameObject* hud = nullptr;
    std::vector<Opponent*> rivals;
};

TEST_F(StandingsTest, RivalsAtTheSameDistanceShareAPositionAndBothCountForThePlayer) {
    // A rank is one more than the number of vehicles ahead. The two at 100 are both first, the
    // bike at 80 has two ahead and is third, and the rival at 50 is fourth; nobody is second.
    field(GameType::Rally, {100, 100, 50}, 80);
    race->setRanks();
    EXPECT_EQ(rivals[0]->rank, 1);
    EXPECT_EQ(rivals[1]->rank, 1);
    EXPECT_EQ(GamePlay::player->rank, 3);
    EXPECT_EQ(rivals[2]->rank, 4);
}

// Fields of three rivals and the bike (index 3): distances, how each stands, and the ranks
// each must get. A finisher's `held` rank is the one it finished in.
struct RankingCase {
    const char* name;
    std::array<float, 4> distance;
    // Places not listed are zero-valued, which the rows use for vehicles still riding: {DRY, DRY}
    // sets the first two rivals and leaves the third and the bike racing.
    std::array<Outcome, 4> reached;
    // Written into rank before the ranking runs, so a finisher's number can be seen to survive it.
    std::array<int, 4> held;
    std::array<int, 4> expected;
};
using case_names::caseName;
using case_names::PrintTo;

class RankingTest : public StandingsTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(RankingTest, RanksEachVehicleBehindThoseAheadOfIt) {
    const RankingCase& c = GetParam();
    field(GameType::Rally, {c.distance[0], c.distance[1], c.distance[2]}, c.distance[3]);
    // The bike goes last to match index 3 in the tables.
    std::array<Vehicle*, 4> vehicles{rivals[0], rivals[1], rivals[2], GamePlay::player};
    for (size_t i = 0; i < vehicles.size(); ++i) {
        vehicles[i]->reached = static_cast<Outcome>(c.reached[i]);
        vehicles[i]->rank = c.held[i];
    }
    race->setRanks();
    for (size_t i = 0; i < vehicles.size(); ++i)
        EXPECT_EQ(vehicles[i]->rank, c.expected[i]) << "vehicle " << i;
}

constexpr Outcome RIDING = Outcome::Racing;
constexpr Outcome DONE = Outcome::Finished;
constexpr Outcome DRY = Outcome::OutOfFuel;
// Every ordered comparison with NaN is false, so such a vehicle has nobody ahead of it and is
// ahead of nobody: it gets rank 1 and pushes no other rank down.
const float UNORDERED = std::nanf("");

// Distance decides only among vehicles in the same state. The rival that ran dry at 200 ranks
// fourth behind a rider at 50, and two dry ones keep their own order as third and fourth. A
// finisher at distance 10 keeps rank 1, so the best rider starts at 2.
INSTANTIATE_TEST_SUITE_P(
    Standings, RankingTest,
    ::testing::Values(
        RankingCase{"AllApart", {100, 90, 80, 85}, {}, {}, {1, 2, 4, 3}},
        RankingCase{"AllApartBikeLeading", {30, 20, 10, 40}, {}, {}, {2, 3, 4, 1}},
        RankingCase{"AllFourLevel", {50, 50, 50, 50}, {}, {}, {1, 1, 1, 1}},
        RankingCase{"TwoLevelBehindTheBike", {10, 30, 30, 40}, {}, {}, {4, 2, 2, 1}},
        RankingCase{"LevelWithTheBike", {60, 40, 60, 60}, {}, {}, {1, 4, 1, 1}},
        RankingCase{"MinusZeroLevelWithZero", {0, -0.0f, 5, 0}, {}, {}, {2, 2, 1, 2}},
        RankingCase{"RunDryBehindEveryRider",
                    {200, 100, 50, 80},
                    {DRY, RIDING, RIDING, RIDING},
                    {},
                    {4, 1, 3, 2}},
        RankingCase{"TwoRunDryByDistance", {200, 100, 50, 80}, {DRY, DRY}, {}, {3, 4, 2, 1}},
        RankingCase{"FinisherKeepsItsRank", {10, 100, 50, 80}, {DONE}, {1}, {1, 2, 4, 3}},
        RankingCase{
            "FinishersInTheOrderTheyFinished", {10, 5, 50, 80}, {DONE, DONE}, {2, 1}, {2, 1, 4, 3}},
        RankingCase{
            "UnorderedDistanceCountsForNobody", {UNORDERED, 100, 50, 80}, {}, {}, {1, 1, 3, 2}}),
    case_names::ByCaseName{});

TEST_F(StandingsTest, TheFirstRankingWaitsForTheFieldOnItsGrid) {
    setGameType(GameType::Rally);
    spawnBike();
    eng::Template tpl("Rival", [](eng::GameObject& root) { root.addComponent<Opponent>(); });
    tpl.instantiate(eng::Vec3(0, 0, 25), eng::identityQuat(), race->opponentsParent.get());
    // Created but not started: no ranking yet, so no pop-up for a change from a false first.
    race->setRanks();
    // Zero means that no ranking has taken place; real ranks start at 1.
    EXPECT_EQ(race->previousRank, 0);
    // Once started, the rival 25 ahead puts the bike second, and that becomes the first rank to
    // compare with.
    run(1);
    race->setRanks();
    EXPECT_EQ(race->previousRank, 2) << "ranked behind the rival from the first ranking on";
}

struct PopUpCase {
    const char* name;
    GameType gameType;
    bool announced;
    friend void PrintTo(const PopUpCase& c, std::ostream* os) { *os << c.name; }
};

class PositionPopUpTest : public StandingsTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PositionPopUpTest, OnlyTheLapRacesAnnounceAPositionChange) {
    field(GetParam().gameType, {100}, 50);
    race->setRanks();
    // Both checks in this test depend on the bike starting from second place, so a wrong baseline
    // ends the test here.
    ASSERT_EQ(race->previousRank, 2);
    // 150 passes the rival's 100, so the bike's rank goes from 2 to 1 in each game type; only the
    // reaction to it differs.
    GamePlay::player->distance = 150;
    race->setRanks();
    // An announced change takes the new position as the one to compare with.
    EXPECT_EQ(race->previousRank, GetParam().announced ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, PositionPopUpTest,
                         ::testing::Values(PopUpCase{"LapRace", GameType::Rally, true},
                                           PopUpCase{"KnockOut", GameType::KnockOut, true},
                                           PopUpCase{"PoliceChase", GameType::HP, false},
                                           PopUpCase{"Smash", GameType::SmashAndCrash, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandingsTest, TheLastPlaceWarningBlinksOnlyWhileThePlayerIsLast) {
    field(GameType::KnockOut, {100, 90, 80, 70, 60, 50, 40}, 10);
    // Seven rivals and the bike make eight vehicles, so rank 8 is last place.
    race->totalOpponents = 7;
    race->setUp({.raceStatus = RaceStatus::Running});
    race->setRanks();
    ASSERT_EQ(GamePlay::player->rank, 8);
    EXPECT_TRUE(UIBlink::isBlinking(race->positionAlert->gameObject()));
    EXPECT_TRUE(UIBlink::isBlinking(race->positionAlertBg->gameObject()));
    // 45 lies between the rivals at 50 and 40, which lifts the bike just one place, to seventh.
    GamePlay::player->distance = 45;
    race->setRanks();
    ASSERT_EQ(GamePlay::player->rank, 7);
    EXPECT_FALSE(UIBlink::isBlinking(race->positionAlert->gameObject()));
    // Ending the blink is not enough: if it stopped in its visible phase, the warning would stay
    // on screen.
    EXPECT_FALSE(race->positionAlert->enabled) << "switched off";
    EXPECT_FALSE(race->positionAlertBg->enabled);
}

}  // namespace
}  // namespace tr::testing
