// The race's standings: ranking with ties, the last-place warning of the knock-out race, and
// which game types announce position changes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "race_fixture.h"
#include "ui/ui_blink.h"
#include "vehicles/opponent.h"

namespace tr::testing {
namespace {

class StandingsTest : public RaceFixture {
  protected:
    void SetUp() override {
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
    void field(int gameType, std::initializer_list<float> rivalDistances, float bikeDistance) {
        setGameType(gameType);
        spawnBike();
        eng::Template tpl("Rival", [](eng::GameObject& root) { root.addComponent<Opponent>(); });
        for (float d : rivalDistances) {
            rivals.push_back(
                tpl.instantiate(eng::Vec3(0), eng::identityQuat(), race->opponentsParent.get())
                    .getComponent<Opponent>());
            (void)d;
        }
        run(1);
        size_t i = 0;
        for (float d : rivalDistances) rivals[i++]->distance = d;
        GamePlay::player->distance = bikeDistance;
    }

    eng::GameObject* hud = nullptr;
    std::vector<Opponent*> rivals;
};

TEST_F(StandingsTest, RivalsAtTheSameDistanceShareAPositionAndBothCountForThePlayer) {
    field(GAME_TYPE_RALLY, {100, 100, 50}, 80);
    race->setRanks();
    EXPECT_EQ(rivals[0]->rank, 1);
    EXPECT_EQ(rivals[1]->rank, 1);
    EXPECT_EQ(GamePlay::player->rank, 3);
    EXPECT_EQ(rivals[2]->rank, 4);
}

TEST_F(StandingsTest, TheFirstRankingWaitsForTheFieldOnItsGrid) {
    setGameType(GAME_TYPE_RALLY);
    spawnBike();
    eng::Template tpl("Rival", [](eng::GameObject& root) { root.addComponent<Opponent>(); });
    tpl.instantiate(eng::Vec3(0, 0, 25), eng::identityQuat(), race->opponentsParent.get());
    // Created but not started: no ranking yet, so no pop-up for a change from a false first.
    race->setRanks();
    EXPECT_EQ(race->previousRank, 0);
    run(1);
    race->setRanks();
    EXPECT_EQ(race->previousRank, 2) << "ranked behind the rival from the first ranking on";
}

struct PopUpCase {
    const char* name;
    int gameType;
    bool announced;
    friend void PrintTo(const PopUpCase& c, std::ostream* os) { *os << c.name; }
};

class PositionPopUpTest : public StandingsTest, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(PositionPopUpTest, OnlyTheLapRacesAnnounceAPositionChange) {
    field(GetParam().gameType, {100}, 50);
    race->setRanks();
    ASSERT_EQ(race->previousRank, 2);
    GamePlay::player->distance = 150;
    race->setRanks();
    // An announced change takes the new position as the one to compare with.
    EXPECT_EQ(race->previousRank, GetParam().announced ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, PositionPopUpTest,
                         ::testing::Values(PopUpCase{"LapRace", GAME_TYPE_RALLY, true},
                                           PopUpCase{"KnockOut", GAME_TYPE_KNOCK_OUT, true},
                                           PopUpCase{"PoliceChase", GAME_TYPE_HP, false},
                                           PopUpCase{"Smash", GAME_TYPE_SMASH_AND_CRASH, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandingsTest, TheLastPlaceWarningBlinksOnlyWhileThePlayerIsLast) {
    field(GAME_TYPE_KNOCK_OUT, {100, 90, 80, 70, 60, 50, 40}, 10);
    race->totalOpponents = 7;
    race->raceStatus = RACE_STATUS_RUNNING;
    race->setRanks();
    ASSERT_EQ(GamePlay::player->rank, 8);
    EXPECT_TRUE(UIBlink::isBlinking(race->positionAlert->gameObject()));
    EXPECT_TRUE(UIBlink::isBlinking(race->positionAlertBg->gameObject()));
    GamePlay::player->distance = 45;
    race->setRanks();
    ASSERT_EQ(GamePlay::player->rank, 7);
    EXPECT_FALSE(UIBlink::isBlinking(race->positionAlert->gameObject()));
    EXPECT_FALSE(race->positionAlert->enabled) << "switched off";
    EXPECT_FALSE(race->positionAlertBg->enabled);
}

}  // namespace
}  // namespace tr::testing
