// The bike's speed model: fuel, nitro, braking and the outcome codes of a stopped bike.
#include <gtest/gtest.h>

#include <climits>

#include "../case_names.h"
#include "race_fixture.h"

namespace tr::testing {
namespace {

// Each test puts one bike on the road, scripts throttle, fuel, nitro and clock through `race`,
// steps frames with run(), and then reads the bike and race fields. Ratings are saved before
// ridingBike(), because the spawn inside it already turns them into top speed, handling and brake
// factors. The parameterized suites derive from this fixture and pair a case struct with its name
// and printer, so one body covers several game types or ratings.
class PlayerSpeedTest : public RaceFixture {
  protected:
    // A bike on the road with the race running, no start boost left and no input.
    Player& ridingBike(GameType gameType) {
        // Set before the spawn, because spawnBike() runs the bike's first frame and its start
        // steps should already see this game type.
        setGameType(gameType);
        Player& bike = spawnBike();
        // Done after the spawn, so nitro handed out during the first frame is cleared too. setUp()
        // changes just the fields named in the call: the full tank from SetUp() survives this one.
        race->setUp({.nitro = 0});
        race->holdThrottle(0);
        // spawnBike() puts back the status it found, which is Waiting after SetUp(), so without
        // this line the bike would never drive.
        race->setUp({.raceStatus = RaceStatus::Running});
        return bike;
    }
};

TEST_F(PlayerSpeedTest, DefaultStatsGiveTopSpeedTwoAndTheBrakeFactor) {
    Player& bike = ridingBike(GameType::Rally);
    // The default rating 35 over 17.5 gives 2.0, the same divisor that turns the top rating 100
    // into 100 / 17.5 in the table below.
    EXPECT_FLOAT_EQ(bike.maxSpeed, 2.0f);
    EXPECT_FLOAT_EQ(bike.acceleration, 2.0f * 0.0013f);
    EXPECT_FLOAT_EQ(race->handlingMultiplier, 1.75f);
    EXPECT_FLOAT_EQ(race->brakeMultiplier, 20 / 13.33f);
}

TEST_F(PlayerSpeedTest, ASavedRatingOfZeroOrLessFallsBackToTheDefault) {
    // The capture has to exist before the bike is spawned, since the fallback is logged while the
    // ratings are read.
    eng::ScopedLogCapture log;
    eng::SavedStore::setInt("SpeedPercent1", 0);
    eng::SavedStore::setInt("BrakePercent1", -5);
    Player& bike = ridingBike(GameType::Rally);
    EXPECT_FLOAT_EQ(bike.maxSpeed, 2.0f);
    EXPECT_FLOAT_EQ(race->brakeMultiplier, 20 / 13.33f);
    EXPECT_TRUE(log.contains("Saved SpeedPercent1 is 0, using 35"));
    // The fallback argument 35 makes this check sharp: a key that had been deleted would return
    // 35, and one that had been corrected would not return 0.
    EXPECT_EQ(eng::SavedStore::getInt("SpeedPercent1", 35), 0) << "the saved value stays";
}

struct RatingCase {
    const char* name;
    const char* key;
    int saved;
    // Which of the three factors this is depends on the prefix of `key`, see factor().
    float want;  // top speed, handling or brake factor
    // True when the saved rating is out of range and gets replaced, at either end.
    bool logged;
};

std::string caseName(const RatingCase& c) {
    return c.name;
}
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct; without it a failing case would be printed as raw bytes.
void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << caseName(c);
}

class SavedRatingTest : public PlayerSpeedTest, public ::testing::WithParamInterface<RatingCase> {
  protected:
    // Top speed lives on the bike while the other two factors live on the race, hence the two
    // sources. A key with neither prefix is taken as the brake rating.
    float factor(const std::string& key, const Player& bike) const {
        if (key.starts_with("Speed")) return bike.maxSpeed;
        if (key.starts_with("Handling")) return race->handlingMultiplier;
        return race->brakeMultiplier;
    }
};

TEST_P(SavedRatingTest, ARatingAboveTheTopOneIsCappedWithALogLineNamingTheKey) {
    const RatingCase& c = GetParam();
    eng::ScopedLogCapture log;
    eng::SavedStore::setInt(c.key, c.saved);
    Player& bike = ridingBike(GameType::Rally);
    EXPECT_FLOAT_EQ(factor(c.key, bike), c.want);
    // Compared with `logged` rather than just expected, so a rating of exactly 100 also proves
    // that no line is written for it.
    EXPECT_EQ(log.contains(std::string("Saved ") + c.key + " is " + std::to_string(c.saved)),
              c.logged);
    EXPECT_EQ(eng::SavedStore::getInt(c.key), c.saved) << "the saved value stays";
}

INSTANTIATE_TEST_SUITE_P(
    Ratings, SavedRatingTest,
    ::testing::Values(RatingCase{"SpeedAtTheTop", "SpeedPercent1", 100, 100 / 17.5f, false},
                      RatingCase{"SpeedJustAbove", "SpeedPercent1", 101, 100 / 17.5f, true},
                      RatingCase{"SpeedIntMax", "SpeedPercent1", INT_MAX, 100 / 17.5f, true},
                      RatingCase{"HandlingIntMax", "HandlingPercent1", INT_MAX, 5.0f, true},
                      RatingCase{"HandlingIntMin", "HandlingPercent1", INT_MIN, 1.75f, true},
                      RatingCase{"BrakeIntMax", "BrakePercent1", INT_MAX, 100 / 13.33f, true}),
    case_names::ByCaseName());

struct FuelCase {
    GameType gameType;
    // Whether throttle at top speed costs fuel in this game type.
    bool burns;
};

std::string caseName(const FuelCase& c) {
    return "GameType" + case_names::number(c.gameType);
}
void PrintTo(const FuelCase& c, std::ostream* os) {
    *os << caseName(c);
}

class FuelBurnTest : public PlayerSpeedTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelBurnTest, BurnsOnlyUnderNormalThrottleInTheLapRaces) {
    Player& bike = ridingBike(GetParam().gameType);
    // Starting at top speed makes the burn the same on each frame, so 100 frames cost 2.0 and
    // leave 103 of 105. With a climb from zero the total would depend on the acceleration.
    bike.speed.z = bike.maxSpeed;
    race->holdThrottle(1);
    run(100);
    // At top speed 2.0 the tank loses 0.01 × 2 per frame.
    EXPECT_NEAR(race->fuel, GetParam().burns ? FULL_TANK - 2.0f : FULL_TANK, 1e-3);
    EXPECT_FLOAT_EQ(bike.speed.z, bike.maxSpeed);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, FuelBurnTest,
                         ::testing::Values(FuelCase{GameType::Rally, true},
                                           FuelCase{GameType::KnockOut, true},
                                           FuelCase{GameType::HP, false},
                                           FuelCase{GameType::SmashAndCrash, false}),
                         case_names::ByCaseName());

TEST_F(PlayerSpeedTest, FuelNeverGoesBelowZero) {
    Player& bike = ridingBike(GameType::Rally);
    bike.speed.z = bike.maxSpeed;
    // Less than the 0.02 that one frame at top speed burns, so a plain subtraction would end at
    // -0.015.
    race->setUp({.fuel = 0.005f});
    race->holdThrottle(1);
    run(1);
    EXPECT_EQ(race->fuel, 0.0f);
}

TEST_F(PlayerSpeedTest, NoFuelBrakesTheBikeAndStopsTheRideOnTheFrameItHalts) {
    Player& bike = ridingBike(GameType::Rally);
    // Slow enough to halt within three frames, yet too fast to halt in the first one, so the test
    // sees the bike both before and on its stop.
    bike.speed.z = 0.01f;
    race->setUp({.fuel = 0});
    // The throttle stays held, which shows that an empty tank brakes the bike even against the
    // rider's input.
    race->holdThrottle(1);
    run(1);
    EXPECT_GT(bike.speed.z, 0);
    EXPECT_EQ(bike.reached, Outcome::Racing);
    run(2);
    EXPECT_EQ(bike.speed.z, 0.0f);
    EXPECT_EQ(bike.reached, Outcome::OutOfFuel);
}

TEST_F(PlayerSpeedTest, LowEnergyWarningShowsOnceAtThirty) {
    eng::GameObject& popUp = eng::createObject("PopUp");
    auto& label = popUp.addComponent<eng::Label>();
    // Hidden first, so that finding it active later can only be the warning's doing.
    popUp.setActive(false);
    race->popUpLabel = label;
    Player& bike = ridingBike(GameType::Rally);
    bike.speed.z = bike.maxSpeed;
    race->holdThrottle(1);
    // One frame at top speed burns 0.02, taking the tank from 30.01 to 29.99 and so across the
    // limit of 30.
    race->setUp({.fuel = 30.01f});
    run(1);
    EXPECT_TRUE(popUp.activeSelf());
    EXPECT_EQ(label.text, "ENERGY LOW!");
    EXPECT_EQ(bike.fuelLowFlag, 1);
    // Hidden by hand while the fuel is still below 30: a warning that looked at the fuel alone
    // would show it again on the next frame.
    popUp.setActive(false);
    run(1);
    EXPECT_FALSE(popUp.activeSelf()) << "shown once per race";
}

TEST_F(PlayerSpeedTest, NitroClimbsToOneAndAHalfTimesTopSpeed) {
    eng::ScopedLogCapture log;
    Player& bike = ridingBike(GameType::Rally);
    // Far more than the 120 that 400 frames burn, so the boost cannot end during the test.
    race->setUp({.nitro = 1000});
    race->holdThrottle(1);
    run(400);
    const float M = bike.maxSpeed;
    EXPECT_GE(bike.speed.z, 1.5f * M);
    // The speed may overshoot the limit by a few acceleration steps. With M = 2.0 the allowed band
    // runs from 3.0 to 3.0 + 6 × 0.0026, about 3.016.
    EXPECT_LE(bike.speed.z, 1.5f * M + 6 * bike.acceleration);
    EXPECT_EQ(Player::isNitroOn, NitroState::Burning);
    // 880 is left, so nitro burns on all 400 frames, including those after the speed limit is
    // reached.
    EXPECT_NEAR(race->nitro, 1000 - 0.3f * 400, 1e-2);
    EXPECT_TRUE(log.contains("Nitrus At Start."));
}

TEST_F(PlayerSpeedTest, NoBoostPassesFiveAndAHalf) {
    eng::SavedStore::setInt("SpeedPercent1", 88);  // top speed 5.03: 1.5 × M would be 7.5
    Player& bike = ridingBike(GameType::Rally);
    race->setUp({.nitro = 1000});
    race->holdThrottle(1);
    float highest = 0;
    for (int i = 0; i < 400; ++i) {
        run(1);
        // Tracked on each frame, because a short overshoot would be gone from the final speed.
        highest = std::max(highest, bike.speed.z);
    }
    // Exact equality checks two things: the cap is reached, and no frame goes past it.
    EXPECT_EQ(highest, Player::NITRO_SPEED_CAP);
}

TEST_F(PlayerSpeedTest, NitroRunningOutAboveTopSpeedPowersOffAndSlows) {
    eng::ScopedLogCapture log;
    Player& bike = ridingBike(GameType::Rally);
    race->setUp({.nitro = 1000});
    race->holdThrottle(1);
    // Long enough to carry the bike above its normal top speed, which the Slowing state checked
    // below depends on.
    run(300);
    race->setUp({.nitro = 0});
    run(1);
    EXPECT_EQ(Player::isNitroOn, NitroState::Slowing);
    EXPECT_TRUE(log.contains("Nitrus Power Off."));
    EXPECT_FALSE(bike.nitroFlag);
    EXPECT_FALSE(bike.isNitroAtStart);
    run(200);
    // An upper bound is enough here: the throttle is still held, and the point is that the extra
    // speed is gone.
    EXPECT_LE(bike.speed.z, bike.maxSpeed);
}

struct BrakeCase {
    GameType gameType;
    float fuel;
    float floorShare;  // of top speed
};

// The fuel is part of the name because SmashAndCrash appears twice in the table and GoogleTest
// requires unique names.
std::string caseName(const BrakeCase& c) {
    return "GameType" + case_names::number(c.gameType) + "Fuel" + case_names::number(c.fuel);
}
void PrintTo(const BrakeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class BrakeTest : public PlayerSpeedTest, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeTest, ReleasingTheThrottleBrakesToItsFloorExactly) {
    Player& bike = ridingBike(GetParam().gameType);
    race->setUp({.fuel = GetParam().fuel});
    bike.speed.z = bike.maxSpeed;
    float lowest = bike.speed.z;
    for (int i = 0; i < 700; ++i) {
        run(1);
        // Keeps the lowest speed of the whole run, so a dip below the floor that is later
        // corrected still fails the test.
        lowest = std::min(lowest, bike.speed.z);
    }
    const float floor = GetParam().floorShare * bike.maxSpeed;
    // Exact, not near: the last brake step has to land on the floor. For SmashAndCrash with fuel
    // that is 0.5 × 2.0 = 1.0, otherwise 0.
    EXPECT_EQ(bike.speed.z, floor);
    EXPECT_EQ(lowest, floor);
}

// A fuelled SmashAndCrash bike keeps rolling at half its top speed; with an empty tank it loses
// that floor and stops like the others.
INSTANTIATE_TEST_SUITE_P(GameTypes, BrakeTest,
                         ::testing::Values(BrakeCase{GameType::Rally, RaceFixture::FULL_TANK, 0},
                                           BrakeCase{GameType::KnockOut, RaceFixture::FULL_TANK, 0},
                                           BrakeCase{GameType::HP, RaceFixture::FULL_TANK, 0},
                                           BrakeCase{GameType::SmashAndCrash,
                                                     RaceFixture::FULL_TANK, 0.5f},
                                           BrakeCase{GameType::SmashAndCrash, 0, 0}),
                         case_names::ByCaseName());

TEST_F(PlayerSpeedTest, ReleasingTheBrakeWhileRollingBackwardsComesBackToAStop) {
    Player& bike = ridingBike(GameType::Rally);
    race->holdThrottle(-1);
    run(300);
    // An ASSERT, since the second half proves nothing unless the bike is really moving backwards.
    ASSERT_LT(bike.speed.z, 0.0f) << "the brake reverses";
    race->holdThrottle(0);
    run(300);
    // Exactly zero, so the return neither creeps on in reverse nor carries over into forward
    // motion.
    EXPECT_EQ(bike.speed.z, 0.0f);
}

struct OutcomeCase {
    GameType gameType;
    float fuel;
    int knockedOut;
    float gameTime;
    Outcome reached;
};

// The suffix keeps names unique where two cases differ only in the knock-out, such as Rally with
// no fuel and 10 on the clock.
std::string caseName(const OutcomeCase& c) {
    return "GameType" + case_names::number(c.gameType) + "Fuel" + case_names::number(c.fuel) +
           "Clock" + case_names::number(c.gameTime) + (c.knockedOut ? "KnockedOut" : "");
}
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class OutcomeTest : public PlayerSpeedTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, AStoppedBikeEndsItsRideWithTheCodeOfItsGameType) {
    const OutcomeCase& c = GetParam();
    Player& bike = ridingBike(c.gameType);
    race->setUp({.fuel = c.fuel, .gameTime = c.gameTime});
    bike.isKnockedOut = c.knockedOut;
    // So slow that two frames without throttle stop the bike, even with fuel left in the tank.
    bike.speed.z = 0.002f;
    run(2);
    EXPECT_EQ(bike.speed.z, 0.0f);
    EXPECT_EQ(bike.reached, c.reached);
}

// A stop with fuel left and no knock-out ends nothing. In Rally an empty tank wins over a
// knock-out. A knocked-out HP bike gets TimeUp even with 10 on the clock, while in SmashAndCrash
// the clock decides: 0 gives TimeUp, 12 gives Busted.
INSTANTIATE_TEST_SUITE_P(
    GameTypes, OutcomeTest,
    ::testing::Values(OutcomeCase{GameType::Rally, 50, 0, 10, Outcome::Racing},
                      OutcomeCase{GameType::Rally, 0, 0, 10, Outcome::OutOfFuel},
                      OutcomeCase{GameType::KnockOut, 0, 0, 10, Outcome::OutOfFuel},
                      OutcomeCase{GameType::Rally, 50, 1, 10, Outcome::KnockedOut},
                      OutcomeCase{GameType::KnockOut, 50, 1, 10, Outcome::KnockedOut},
                      OutcomeCase{GameType::Rally, 0, 1, 10, Outcome::OutOfFuel},
                      OutcomeCase{GameType::HP, 50, 1, 10, Outcome::TimeUp},
                      OutcomeCase{GameType::SmashAndCrash, 50, 1, 0, Outcome::TimeUp},
                      OutcomeCase{GameType::SmashAndCrash, 50, 1, 12, Outcome::Busted}),
    case_names::ByCaseName());

TEST_F(PlayerSpeedTest, AFinishedBikeThatRunsDryStaysFinished) {
    Player& bike = ridingBike(GameType::Rally);
    // Set by hand on a standing bike with an empty tank, a state that would otherwise turn into
    // OutOfFuel.
    bike.reached = Outcome::Finished;
    race->setUp({.fuel = 0});
    run(2);
    EXPECT_EQ(bike.reached, Outcome::Finished);
}

TEST_F(PlayerSpeedTest, TheLastPlacedBikeTakesAPendingKnockOut) {
    Player& bike = ridingBike(GameType::KnockOut);
    // Three opponents and the player make four bikes, so rank 4 is last. The knock-out takes one
    // off the count and clears the flag, so it is spent once.
    race->totalOpponents = 3;
    race->setUp({.knockOutFlag = 1});
    bike.rank = 4;
    run(1);
    EXPECT_EQ(bike.isKnockedOut, 1);
    EXPECT_EQ(race->totalOpponents, 2);
    EXPECT_EQ(race->knockOutFlag, 0);
}

TEST_F(PlayerSpeedTest, NothingDrivesBeforeTheStartOrWhilePaused) {
    Player& bike = ridingBike(GameType::Rally);
    race->holdThrottle(1);
    race->setUp({.raceStatus = RaceStatus::Waiting});
    run(10);
    EXPECT_EQ(bike.speed.z, 0.0f);
    race->setUp({.raceStatus = RaceStatus::Running});
    race->pause();
    run(10);
    EXPECT_EQ(bike.speed.z, 0.0f);
    // Still the starting value, so the held throttle moved nothing in either state.
    EXPECT_EQ(bike.distance, -Player::START_LINE_GAP);
}

}  // namespace
}  // namespace tr::testing
