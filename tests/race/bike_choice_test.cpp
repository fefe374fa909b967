// The race builds the bike the player chose, each of the eight with its own body and the
// speed, handling and brake figures that feed the driving model.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "../case_names.h"
#include "content/library.h"
#include "platform/render.h"
#include "progress/bike_catalog.h"
#include "race/road_units.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

struct BikeCase {
    GameType gameType;
    int bike;
};

std::string caseName(const BikeCase& c) {
    const char* game = c.gameType == GameType::HP              ? "PoliceChase"
                       : c.gameType == GameType::SmashAndCrash ? "SmashGame"
                                                               : "LapRace";
    return game + std::string("Bike") + case_names::number(c.bike);
}
void PrintTo(const BikeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class RaceBuildsTheChosenBike : public RaceScene, public ::testing::WithParamInterface<BikeCase> {
  protected:
    void ride(const BikeCase& c) {
        eng::SavedStore::setInt(keys::VEHICLE_STATUS + std::to_string(c.bike), 1);
        eng::SavedStore::setInt(keys::SELECTED_CAR, c.bike);
        loadRace(c.gameType, 4);
        frames(1);
    }
};

TEST_P(RaceBuildsTheChosenBike, WithItsOwnBodyAndFigures) {
    const BikeCase c = GetParam();
    ride(c);
    ASSERT_NE(GamePlay::player, nullptr);
    const BikeModel& model = *bikeModel(c.bike);
    EXPECT_EQ(bike().number, c.bike);
    EXPECT_FLOAT_EQ(bike().maxSpeed, static_cast<float>(model.speed) / SPEED_RATING_DIVISOR);
    // The smash game doubles every bike's handling.
    const float smashFactor = c.gameType == GameType::SmashAndCrash ? 2.0f : 1.0f;
    EXPECT_FLOAT_EQ(race().handlingMultiplier, smashFactor * static_cast<float>(model.handling) /
                                                   Player::HANDLING_RATING_DIVISOR);
    EXPECT_FLOAT_EQ(race().brakeMultiplier,
                    static_cast<float>(model.brake) / Player::BRAKE_RATING_DIVISOR);
    ASSERT_TRUE(bike().body);
    const auto* body = bike().body->getComponent<eng::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mesh, content::playerBike(model.style));
    const std::string dress = c.gameType == GameType::HP ? "Police" : "";
    EXPECT_EQ(bike().gameObject().name, dress + model.name);
    EXPECT_EQ(lineIndex("SelectedCar"), -1) << "a bought bike in range is taken as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Bikes, RaceBuildsTheChosenBike,
    ::testing::Values(BikeCase{GameType::Rally, 1}, BikeCase{GameType::Rally, 2},
                      BikeCase{GameType::Rally, 3}, BikeCase{GameType::Rally, 4},
                      BikeCase{GameType::Rally, 5}, BikeCase{GameType::Rally, 6},
                      BikeCase{GameType::Rally, 7}, BikeCase{GameType::Rally, 8},
                      BikeCase{GameType::HP, 1}, BikeCase{GameType::HP, 5},
                      BikeCase{GameType::HP, 8}, BikeCase{GameType::SmashAndCrash, 7}),
    case_names::ByCaseName());

// Eight bikes a player can tell apart: no two share a body or a set of figures, and each one
// bought later is at least as fast as the one before.
TEST(BikeCatalog, EveryBikeHasItsOwnBodyAndFiguresAndPricesRise) {
    std::set<std::tuple<int, int, int>> figures;
    std::set<const eng::Mesh*> bodies;
    int lastPrice = -1;
    for (int n = 1; n <= BIKE_COUNT; ++n) {
        const BikeModel& m = *bikeModel(n);
        figures.insert({m.speed, m.handling, m.brake});
        bodies.insert(content::playerBike(m.style).get());
        EXPECT_GE(m.price, lastPrice) << m.name;
        EXPECT_GT(m.speed, 0);
        EXPECT_LE(m.speed, MAX_STAT_RATING);
        // Nitro's 1.5 × top speed stays under the absolute cap on every bike.
        EXPECT_LT(Player::NITRO_SPEED_FACTOR * static_cast<float>(m.speed) / SPEED_RATING_DIVISOR,
                  Player::NITRO_SPEED_CAP)
            << m.name;
        lastPrice = m.price;
    }
    EXPECT_EQ(static_cast<int>(figures.size()), BIKE_COUNT);
    EXPECT_EQ(static_cast<int>(bodies.size()), BIKE_COUNT);
    EXPECT_EQ(bikeModel(1)->price, 0);
    EXPECT_EQ(bikeModel(2)->price, 0);
    EXPECT_EQ(bikeModel(0), nullptr);
    EXPECT_EQ(bikeModel(BIKE_COUNT + 1), nullptr);
}

class BikeNotBought : public RaceScene {};

// Only an edited store names a bike never bought: the race hands out the first bike.
TEST_F(BikeNotBought, RacesTheFirstBikeAndSaysSo) {
    eng::SavedStore::setInt(keys::SELECTED_CAR, 6);
    eng::SavedStore::setInt(keys::VEHICLE_STATUS + std::string("6"), 3);
    loadRace(GameType::Rally, 2);
    frames(1);
    ASSERT_NE(GamePlay::player, nullptr);
    EXPECT_EQ(bike().number, 1);
    EXPECT_GE(lineIndex("SelectedCar 6 is a bike not bought yet"), 0);
    EXPECT_GE(lineIndex("VehicleStatus6 is 3, neither 0 nor 1"), 0);
    EXPECT_EQ(eng::SavedStore::getInt(keys::SELECTED_CAR), 6) << "the saved choice is kept";
}

// A saved figure of the bike's own key still wins over the catalogue's, within the range.
TEST_F(BikeNotBought, SavedFigureOfTheRiddenBikeIsUsed) {
    eng::SavedStore::setInt(keys::SELECTED_CAR, 2);
    eng::SavedStore::setInt(bikeStatKey(2, BikeStat::Speed), 40);
    eng::SavedStore::setInt(bikeStatKey(1, BikeStat::Speed), 90);
    loadRace(GameType::Rally, 2);
    frames(1);
    ASSERT_NE(GamePlay::player, nullptr);
    EXPECT_FLOAT_EQ(bike().maxSpeed, 40 / SPEED_RATING_DIVISOR);
}

}  // namespace
}  // namespace tr::test
