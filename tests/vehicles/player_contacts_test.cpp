// The bike's contacts through the engine's trigger pass: bumps and health, the police target's
// damage per entry, busts, crashes into obstacles and hurdles, pick-ups and checkpoints.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "platform/physics.h"
#include "race_fixture.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"
#include "vehicles/roll_on.h"

namespace tr::testing {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// The race scene's bike and car collider sizes.
const eng::Vec3 BIKE_BOX{0.8f, 1.6f, 2.2f};
// The two half lengths add up to 1.1 + 1.5 = 2.6, so a car placed at z 2.5 or -2.5 just overlaps
// the bike and, being past 2.08, counts as a contact lengthwise rather than from the side.
const eng::Vec3 CAR_BOX{1.6f, 1.5f, 3.0f};
// Far enough from the bike that nothing touches.
constexpr float AWAY_Z = 60;

// Scene helpers for the contact tests. The bike's box is the trigger of each vehicle contact, and
// a hit counts on entry, so a test that needs a second hit must first part the two with touchAgain
// or by hand.
class PlayerContacts : public RaceFixture {
  protected:
    Player& bikeWithCollider(int number = 1) {
        return spawnBike([number](Player& bike, eng::GameObject& root) {
            bike.number = number;
            auto& box = root.addComponent<eng::BoxCollider>();
            box.size = BIKE_BOX;
            box.isTrigger = true;
        });
    }

    // A vehicle whose own driving is switched off, so the test places it by hand.
    Opponent& car(eng::Vec3 at, int type = Opponent::TYPE_RACER) {
        eng::GameObject& obj = eng::createObject("Car");
        obj.transform.localPosition = at;
        auto& opp = obj.addComponent<Opponent>();
        // With the component disabled nothing but the test and the contact itself changes the
        // vehicle's speed and position. The bike's contact code still reads and writes its fields.
        opp.enabled = false;
        opp.type = type;
        obj.addComponent<eng::BoxCollider>().size = CAR_BOX;
        return opp;
    }

    // The contact's kind is told by the tag alone, so the object carries nothing but a box of the
    // default size. Pick-ups pass `trigger` as true, solid obstacles leave it false.
    eng::GameObject& tagged(const std::string& tag, eng::Vec3 at, bool trigger = false) {
        eng::GameObject& obj = eng::createObject(tag);
        obj.tag = tag;
        obj.transform.localPosition = at;
        obj.addComponent<eng::BoxCollider>().isTrigger = trigger;
        return obj;
    }

    // Moves `obj` away from the bike for a frame and back to z, so the bike enters it anew.
    void touchAgain(eng::GameObject& obj, float z) {
        // Without the frame spent away the bike would still be inside, and staying inside counts
        // no new hit. Only z is set, so a sideways shove from the earlier contact remains.
        obj.transform.localPosition.z = AWAY_Z;
        run(1);
        obj.transform.localPosition.z = z;
        run(1);
    }
};

// ---- front or side ----

struct VerticalCase {
    std::string name;
    // GoogleTest finds this by argument lookup and prints the case's name in a failure message
    // instead of the raw bytes of the struct.
    friend void PrintTo(const VerticalCase& c, std::ostream* os) { *os << c.name; }
    float dz;
    bool vertical;
};

// The split is a static function of three numbers, so these cases need no engine, race or bike.
class FrontOrSide : public ::testing::TestWithParam<VerticalCase> {};

// With the bike's 2.2 and a car's 3.0 the threshold is 0.8 × 2.6 = 2.08.
TEST_P(FrontOrSide, SplitsAtEightTenthsOfTheMeanLength) {
    const VerticalCase& c = GetParam();
    // The comparison is strict and ignores the sign: 2.09 is past the threshold, 2.08 itself is
    // still a side touch, and -2.5 gives the same answer as 2.5.
    EXPECT_EQ(Player::isVertical(c.dz, BIKE_BOX.z, CAR_BOX.z), c.vertical);
}

INSTANTIATE_TEST_SUITE_P(Contacts, FrontOrSide,
                         ::testing::Values(VerticalCase{"RearWellBehind", -2.5f, true},
                                           VerticalCase{"HeadOnWellAhead", 2.5f, true},
                                           VerticalCase{"JustPastTheThreshold", 2.09f, true},
                                           VerticalCase{"AtTheThresholdIsSide", 2.08f, false},
                                           VerticalCase{"LevelIsSide", 0, false},
                                           VerticalCase{"OverlappingBehindIsSide", -1.5f, false}),
                         case_names::ByCaseName());

// ---- the lap races ----

TEST_F(PlayerContacts, ThreeRearHitsEmptyTheHealthAndOnlyTheLastRaisesTheHitFlag) {
    // The car ahead at z 2.5 is slower than the bike, which makes this a rear hit. Health runs 3,
    // 2, 1, 0 over three separate entries.
    Player& bike = bikeWithCollider();
    Opponent& rival = car({0, 0, 2.5f});
    rival.speed.z = 1;
    bike.speed.z = 2;
    run(1);
    EXPECT_EQ(race->health, 2);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    // The bike drops below the rival's speed of 1, so it falls back instead of pushing on. The 0.6
    // here and the 0.9 of the front hit below both fit 0.6 times the other one's speed: 0.6 × 1
    // and 0.6 × 1.5.
    EXPECT_NEAR(bike.speed.z, 0.6f, 1e-5);
    touchAgain(rival.gameObject(), 2.5f);
    EXPECT_EQ(race->health, 1);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    touchAgain(rival.gameObject(), 2.5f);
    EXPECT_EQ(race->health, 0);
    // Zero health is what raises the flag. The two earlier hits left 2 and 1 and had to keep it at
    // None.
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::HealthGone);
}

TEST_F(PlayerContacts, StayingInsideAVehicleCountsOneHit) {
    bikeWithCollider();
    car({0, 0, 2.5f});
    // Ten frames of overlap would cost far more than one health if each frame counted; 3 must only
    // fall to 2.
    run(10);
    EXPECT_EQ(race->health, 2);
}

TEST_F(PlayerContacts, AFrontHitCostsNoHealthAndSlowsTheVehicle) {
    Player& bike = bikeWithCollider();
    // The car sits behind the bike and is the faster one, 2 against 1.5, so it is the car that
    // runs into the bike and the car that has to give way.
    Opponent& rival = car({0, 0, -2.5f});
    rival.speed.z = 2;
    bike.speed.z = 1.5f;
    run(1);
    EXPECT_EQ(race->health, Player::FULL_HEALTH);
    EXPECT_NEAR(rival.speed.z, 0.9f, 1e-5);
    // Shoved one unit to one side or the other.
    EXPECT_NEAR(std::fabs(rival.transform().position().x), 1, 1e-5);
}

// A truck is longer and wider than the bump's shove: the bike once rode on through it.
struct TruckCase {
    std::string name;
    friend void PrintTo(const TruckCase& c, std::ostream* os) { *os << c.name; }
    // The sign of z also sets the expected health: a truck ahead of the bike costs one, a truck
    // behind it costs none.
    eng::Vec3 truckAt;
};

class TruckContacts : public PlayerContacts, public ::testing::WithParamInterface<TruckCase> {
  protected:
    // Against the bike's 2.2 the threshold is 0.8 × 5.6 = 4.48, so a truck at z 2 or -2 is touched
    // from the side, while one at z 5 is hit lengthwise and still overlaps, as the half lengths
    // reach 5.6.
    static constexpr eng::Vec3 TRUCK_BOX{2.6f, 3.4f, 9.0f};
};

TEST_P(TruckContacts, SetTheTruckApartFromTheBike) {
    Player& bike = bikeWithCollider();
    Opponent& truck = car(GetParam().truckAt);
    // The car helper gives each vehicle the car's box, so the size is replaced before the first
    // frame runs and the first contact already sees the truck's.
    truck.getComponent<eng::BoxCollider>()->size = TRUCK_BOX;
    truck.speed.z = 1;
    bike.speed.z = 2;
    run(2);
    // The test compares the boxes and not the positions, so it holds whichever way the truck was
    // moved. At x 0.5 a shove of one unit leaves 1.5 between the centres, short of the 0.4 + 1.3 =
    // 1.7 that parts the two boxes.
    const auto* bikeBox = bike.getComponent<eng::BoxCollider>();
    EXPECT_FALSE(bikeBox->bounds().intersects(truck.getComponent<eng::BoxCollider>()->bounds()))
        << "the bike is inside the truck";
    // The comparison turns into 0 or 1: a truck at z 2 or 5 leaves 3 - 1 = 2, one at z -2 leaves
    // the full 3.
    EXPECT_EQ(race->health, Player::FULL_HEALTH - 1.0f * (GetParam().truckAt.z > 0));
}

INSTANTIATE_TEST_SUITE_P(Contacts, TruckContacts,
                         ::testing::Values(TruckCase{"BesideItsCab", {0.5f, 0, -2}},
                                           TruckCase{"BesideItsTrailer", {0.5f, 0, 2}},
                                           TruckCase{"IntoItsBack", {0, 0, 5}}),
                         case_names::ByCaseName());

TEST_F(PlayerContacts, NothingCountsOnceTheRaceIsOverOrWon) {
    bikeWithCollider();
    race->setUp({.raceStatus = RaceStatus::Over});
    // The same placement costs one health in the lap race tests above, so an unchanged value here
    // comes from the race being over.
    car({0, 0, 2.5f});
    run(1);
    EXPECT_EQ(race->health, Player::FULL_HEALTH);
    // The status is moved off Over, so that the pick-up below has to be refused because of the win
    // and not because of the status.
    race->setUp({.raceStatus = RaceStatus::Waiting, .winFlag = 1});
    tagged("Fuel", {0, 0, 0}, true);
    race->setUp({.fuel = 50});
    run(1);
    // A can that was taken would have made this 60.
    EXPECT_EQ(race->fuel, 50);
}

// ---- the police chase ----

TEST_F(PlayerContacts, APoliceTargetLoses17OncePerEntryAndIsWreckedAtZero) {
    setGameType(GameType::HP);
    bikeWithCollider();
    Opponent& target = car({0, 0, 2.5f});
    // The wreck is thrown by this component, so the target needs one for the last two checks to
    // have something to read.
    auto& roll = target.gameObject().addComponent<RollOn>();
    // Twice 17, so the second entry lands exactly on zero, the value at which the target is
    // wrecked.
    target.health = 34;
    // Five frames in contact take 17 once, not five times.
    run(5);
    EXPECT_EQ(target.health, 17);
    EXPECT_EQ(target.triggerFlag, 1);
    target.gameObject().transform.localPosition.z = AWAY_Z;
    run(1);
    // The flag is 1 while the bike is inside and falls back to 0 once it has left. After that the
    // next entry does damage again.
    EXPECT_EQ(target.triggerFlag, 0);
    target.gameObject().transform.localPosition.z = 2.5f;
    run(1);
    EXPECT_EQ(target.health, 0);
    // With its collider off the wreck takes part in no further contacts.
    EXPECT_FALSE(target.getComponent<eng::BoxCollider>()->enabled);
    // The bike is at x = 0, the target too: not left of it, so it flies left.
    EXPECT_TRUE(roll.rollFlag);
    EXPECT_LT(roll.speedX, 0);
}

TEST_F(PlayerContacts, TouchingTrafficInThePoliceChaseEmptiesTheHealth) {
    setGameType(GameType::HP);
    bikeWithCollider();
    Opponent& traffic = car({0, 0, 2.5f}, Opponent::TYPE_TRAFFIC);
    run(1);
    // One touch takes all three health points at once, unlike a rival's back, which takes one per
    // entry. The traffic vehicle itself loses nothing, since only targets take police damage.
    EXPECT_EQ(race->health, 0);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::HealthGone);
    EXPECT_EQ(traffic.health, Opponent::FULL_HEALTH);
}

// ---- the grace after a continue ----

// A vehicle the bike meets in the grace after a continue costs no health; once it is over,
// the same contact costs it again.
struct GraceCase {
    std::string name;
    friend void PrintTo(const GraceCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    int vehicleType;
    // One health less than full for a rival, and 0 for traffic in the police chase, where a single
    // touch empties it.
    float healthAfterGrace;
};

class RestartGrace : public PlayerContacts, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(RestartGrace, AContactInTheGraceCostsNoHealthAndOneAfterItDoes) {
    setGameType(GetParam().gameType);
    Player& bike = bikeWithCollider();
    bike.restartAfterCrash(false);
    // An assertion that ends the test, because an unchanged health would prove nothing if the
    // grace had not begun.
    ASSERT_TRUE(bike.inRestartGrace());
    // Brought in after the restart, so the bike meets it where it restarted.
    Opponent& vehicle = car({0, 0, 2.5f}, GetParam().vehicleType);
    run(1);
    EXPECT_EQ(race->health, Player::FULL_HEALTH);
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    // The grace is given in seconds and run takes frames, 60 to the second. The cast drops a
    // fraction, and the extra frame steps past the end.
    run(static_cast<int>(Player::RESTART_GRACE_SECONDS * 60) + 1);
    ASSERT_FALSE(bike.inRestartGrace());
    // The vehicle was already met during the grace, so it has to leave and come back: only a new
    // entry can cost health.
    touchAgain(vehicle.gameObject(), 2.5f);
    EXPECT_EQ(race->health, GetParam().healthAfterGrace);
}

INSTANTIATE_TEST_SUITE_P(Contacts, RestartGrace,
                         ::testing::Values(GraceCase{"ARivalsBackInTheLapRace", GameType::Rally,
                                                     Opponent::TYPE_RACER, 2},
                                           GraceCase{"TrafficInThePoliceChase", GameType::HP,
                                                     Opponent::TYPE_TRAFFIC, 0}),
                         case_names::ByCaseName());

TEST_F(PlayerContacts, ASideTouchInThePoliceChasePushesTheTargetAway) {
    setGameType(GameType::HP);
    Player& bike = bikeWithCollider();
    // The centres are 1.1 apart across the road and the half widths add up to 1.2, so the boxes
    // overlap by 0.1. Lengthwise they are 0.5 apart, well under 2.08, which makes it a side touch.
    bike.transform().localPosition.x = -1;
    Opponent& target = car({0.1f, 0, 0.5f});
    run(1);
    // A side touch does the same damage as a hit from behind; the push comes on top of it.
    EXPECT_EQ(target.health, Opponent::FULL_HEALTH - Player::POLICE_HIT_DAMAGE);
    // The bike is behind (no shove) and left of the target: pushed 3 to the right.
    EXPECT_FLOAT_EQ(target.targetX, 0.1f + Player::POLICE_PUSH);
    EXPECT_EQ(target.speed.x, Player::POLICE_PUSH_SPEED);
}

// ---- the smash game ----

struct BustCase {
    std::string name;
    friend void PrintTo(const BustCase& c, std::ostream* os) { *os << c.name; }
    // Positive puts the car ahead of the bike, so the bike runs into its back. Negative puts the
    // car behind.
    float carZ;
    float carX;
    // Zero stands for a car that is already wrecked, and its back no longer busts the bike.
    float carHealth;
    // Numbers 7 and 8 are exempt from busts; the other cases use 1.
    int bikeNumber;
    bool busted;
};

class Busts : public PlayerContacts, public ::testing::WithParamInterface<BustCase> {};

TEST_P(Busts, RunningIntoACarsBackBustsTheBikeWithItsExceptions) {
    const BustCase& c = GetParam();
    setGameType(GameType::SmashAndCrash);
    Player& bike = bikeWithCollider(c.bikeNumber);
    Opponent& smashCar = car({c.carX, 0, c.carZ});
    smashCar.health = c.carHealth;
    smashCar.speed.z = 1;
    bike.speed.z = 2;
    run(1);
    // The field is an int and not a bool, so the expected value is spelled out as 1 or 0.
    EXPECT_EQ(bike.isKnockedOut, c.busted ? 1 : 0);
    // A busted bike takes the car's speed; otherwise the car is slowed to half the bike's.
    if (c.busted) {
        EXPECT_EQ(bike.speed.z, 1);
    }
}

// Each case after the first changes one condition of the bust: the wrecked car, the two exempt
// bikes, the car behind, and the side touch. In the last the car is 1 across, inside the 1.2 of
// the half widths, and only 0.5 along.
INSTANTIATE_TEST_SUITE_P(
    Contacts, Busts,
    ::testing::Values(BustCase{"RearOfAnIntactCar", 2.5f, 0, 100, 1, true},
                      BustCase{"RearOfAWreckedCar", 2.5f, 0, 0, 1, false},
                      BustCase{"BikeSevenIsNeverBusted", 2.5f, 0, 100, 7, false},
                      BustCase{"BikeEightIsNeverBusted", 2.5f, 0, 100, 8, false},
                      BustCase{"HeadOnFromAhead", -2.5f, 0, 100, 1, false},
                      BustCase{"SideTouch", 0.5f, 1, 100, 1, false}),
    case_names::ByCaseName());

TEST_F(PlayerContacts, AnObstacleBustsTheBikeInTheSmashGame) {
    setGameType(GameType::SmashAndCrash);
    Player& bike = bikeWithCollider();
    bike.speed.z = 2;
    // In the middle of the road, where a lap race gives no crash at all. The smash game must bust
    // the bike whichever half it is on.
    tagged("RoadObject", {0, 0, 1});
    run(1);
    EXPECT_EQ(bike.isKnockedOut, 1);
    EXPECT_EQ(bike.speed.z, 0);
    // The bust takes the place of the side crash: the speed goes to 0 instead of being halved, and
    // no side is recorded.
    EXPECT_EQ(Player::sideHitFlag, SideHit::None);
}

// ---- obstacles and hurdles ----

struct ObstacleCase {
    std::string name;
    friend void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }
    const char* tag;
    float bikeX;
    float bikeY;
    // None means no crash, in which case the bike's speed must be untouched too.
    SideHit sideHitFlag;
};

class Obstacles : public PlayerContacts, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacles, CrashTheBikeByTheHalfOfTheRoadItIsOn) {
    const ObstacleCase& c = GetParam();
    Player& bike = bikeWithCollider();
    bike.transform().localPosition = eng::Vec3(c.bikeX, c.bikeY, 0);
    bike.speed.z = 2;
    // The obstacle shares the bike's x and y and lies half a unit ahead, inside the bike's half
    // length of 1.1. The boxes overlap in each case, so the outcome rests on tag, side and height
    // alone.
    tagged(c.tag, {c.bikeX, c.bikeY, 0.5f});
    run(1);
    EXPECT_EQ(Player::sideHitFlag, c.sideHitFlag);
    // A crash halves the speed from 2 to 1.
    EXPECT_EQ(bike.speed.z, c.sideHitFlag != SideHit::None ? 1.0f : 2.0f);
}

// A positive x crashes to the right, a negative one to the left, and exactly 0 to neither. Hurdles
// are cleared from a height of 2 upwards, so 1.9 still crashes.
INSTANTIATE_TEST_SUITE_P(
    Contacts, Obstacles,
    ::testing::Values(ObstacleCase{"BorderOnTheRight", "Border", 22.5f, 0, SideHit::Right},
                      ObstacleCase{"RoadObjectOnTheLeft", "RoadObject", -3, 0, SideHit::Left},
                      ObstacleCase{"ExactlyInTheMiddleNoCrash", "RoadObject", 0, 0, SideHit::None},
                      ObstacleCase{"HurdleOnTheGround", "Hurdle", 3, 0, SideHit::Right},
                      ObstacleCase{"HurdleJustBelowClearHeight", "Hurdle", -3, 1.9f, SideHit::Left},
                      ObstacleCase{"HurdleAtClearHeightIsNoContact", "Hurdle", 3, 2, SideHit::None},
                      ObstacleCase{"HurdleWellAboveIsNoContact", "Hurdle", 3, 5, SideHit::None}),
    case_names::ByCaseName());

TEST_F(PlayerContacts, ABikeThatDriftsIntoTheBorderCrashesAndStops) {
    Player& bike = bikeWithCollider();
    tagged("Border", {23, 0.6f, 0});
    // Set after the bike is spawned, because its set-up fills the nitro for a lap race and would
    // overwrite an earlier 0.
    race->setUp({.raceStatus = RaceStatus::Running, .nitro = 0});
    bike.speed.z = 2;
    // At 0.1 a frame, 300 frames cover 30 units, more than the 23 to the border. The limit only
    // ends the loop if no crash comes.
    for (int i = 0; i < 300 && Player::sideHitFlag == SideHit::None; ++i) {
        bike.transform().localPosition.x += 0.1f;
        run(1);
    }
    EXPECT_EQ(Player::sideHitFlag, SideHit::Right);
    // The crash has to come before the bike's centre reaches the border's, not after it has gone
    // through.
    EXPECT_LT(bike.transform().position().x, 23);
    // A crashed bike brakes: the throttle is cut until the crash is continued.
    race->holdThrottle(1);
    // The throttle stays held for all 400 frames, so the bike can only reach a standstill if the
    // crash overrides it.
    run(400);
    EXPECT_EQ(bike.speed.z, 0);
}

// ---- pick-ups ----

struct FuelCase {
    std::string name;
    friend void PrintTo(const FuelCase& c, std::ostream* os) { *os << c.name; }
    float before;
    float after;
};

class FuelPickUps : public ::testing::TestWithParam<FuelCase> {};

TEST_P(FuelPickUps, AddTenUpToAFullTank) {
    // The sum is capped at 105: 95 fills the tank exactly, while 100 gains 5 and not 10.
    EXPECT_EQ(Player::fuelAfterPickUp(GetParam().before), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Contacts, FuelPickUps,
                         ::testing::Values(FuelCase{"Empty", 0, 10}, FuelCase{"Half", 50, 60},
                                           FuelCase{"ExactlyFills", 95, 105},
                                           FuelCase{"HundredGives105Not110", 100, 105},
                                           FuelCase{"FullStaysFull", 105, 105}),
                         case_names::ByCaseName());

TEST_F(PlayerContacts, PickUpsFillTheirCountersAndOnlyFuelIsKeptForTheNextLap) {
    bikeWithCollider();
    // Starting at 100 makes the can run into the cap, so the result is 105 and not 110.
    race->setUp({.fuel = 100});
    eng::GameObject& fuel = tagged("Fuel", {0, 0, 0}, true);
    eng::GameObject& coin = tagged("Coin", {0, 0, 0.5f}, true);
    eng::GameObject& nitro = tagged("Nitro", {0, 0, -0.5f}, true);
    // The coin and the nitro are destroyed when taken, and a plain reference would then dangle. A
    // Ref turns false instead. The fuel can is only switched off, so its reference stays usable.
    eng::Ref<eng::GameObject> coinRef(coin), nitroRef(nitro);
    run(2);
    EXPECT_EQ(race->fuel, Player::FUEL_CAP);
    EXPECT_EQ(race->coinsCollected, 1);
    EXPECT_EQ(race->nitroCount, 1);
    EXPECT_FALSE(fuel.activeSelf());
    EXPECT_FALSE(coinRef);
    EXPECT_FALSE(nitroRef);
}

TEST_F(PlayerContacts, ATakenFuelCanComesBackOnceItsGroupIsWellBehind) {
    Player& bike = bikeWithCollider();
    arch->transform.localPosition.z = 1000;
    // The component sits on the group and the fuel tag on its child. Taking the can switches off
    // the child alone, and the group is left to bring it back.
    eng::Template group("Group", [](eng::GameObject& root) {
        root.addComponent<PickUpItem>();
        eng::GameObject& can = eng::createObject("Can", &root);
        can.tag = "Fuel";
        can.addComponent<eng::BoxCollider>().isTrigger = true;
    });
    eng::GameObject& obj = group.instantiate(eng::Vec3(0, 0, AWAY_Z));
    eng::GameObject& can = *obj.child(0);
    run(1);
    // Read after a frame has run, as the test takes the group's place along the road from the
    // component instead of working it out.
    const float at = obj.getComponent<PickUpItem>()->distance;
    bike.distance = at;  // the group is at the bike
    run(2);
    EXPECT_FALSE(can.activeSelf());
    // Brought down from wherever the first can left it, so that the second can shows as 50 + 10 =
    // 60.
    race->setUp({.fuel = 50});
    bike.distance = at + 300;  // 300 behind: re-armed
    run(2);
    EXPECT_TRUE(can.activeSelf());
    bike.distance = at;
    run(2);
    // Two frames at the can add ten once, because it is switched off as soon as it is taken.
    EXPECT_EQ(race->fuel, 60);
}

// ---- checkpoints ----

TEST_F(PlayerContacts, ACheckpointCountsOnceUntilItIsReArmedBehindTheBike) {
    setGameType(GameType::KnockOut);
    Player& bike = bikeWithCollider();
    arch->transform.localPosition.z = 1000;
    eng::Template tpl("Checkpoint", [](eng::GameObject& root) {
        auto& board = eng::createObject("Board", &root).addComponent<eng::MeshRenderer>();
        board.material = eng::makeMaterial("board", eng::Color::red());
        root.addComponent<Checkpoint>().checkpointBoard = board;
        // The trigger is a child with the tag, while the Checkpoint component and its board belong
        // to the root. Taking the gate therefore has to reach the board through the component.
        eng::GameObject& gate = eng::createObject("Gate", &root);
        gate.tag = "Checkpoint";
        gate.addComponent<eng::BoxCollider>().isTrigger = true;
    });
    eng::GameObject& obj = tpl.instantiate(eng::Vec3(0, 0, AWAY_Z));
    auto& checkpoint = *obj.getComponent<Checkpoint>();
    auto& gate = *obj.find("Gate")->getComponent<eng::BoxCollider>();
    run(1);
    const float at = checkpoint.distance;
    bike.distance = at;
    run(2);
    EXPECT_EQ(race->knockOutFlag, 1);
    // Only the collider is switched off; the board stays in view and turns green.
    EXPECT_FALSE(gate.enabled);
    EXPECT_EQ(checkpoint.checkpointBoard->material->color, eng::Color::green());
    // Riding back through it on the same lap counts nothing.
    race->setUp({.knockOutFlag = 0});
    // This moves the bike 30 short of the checkpoint, which is then ahead of it and not behind, so
    // nothing re-arms.
    bike.distance = at - 30;
    run(2);
    bike.distance = at;
    run(2);
    // The flag was cleared by hand, so a second count on this lap would show as something other
    // than 0.
    EXPECT_EQ(race->knockOutFlag, 0);
    // Well behind the bike it re-arms, red and counting, for the next lap.
    bike.distance = at + 300;
    run(2);
    EXPECT_TRUE(gate.enabled);
    EXPECT_EQ(checkpoint.checkpointBoard->material->color, eng::Color::red());
    bike.distance = at;
    run(2);
    EXPECT_EQ(race->knockOutFlag, 1);
}

TEST(CheckpointBoard, ABareTriggerShowsItsStateOnItsFirstChildAndOneWithoutChildrenIsSafe) {
    // There is no race fixture here, so the test sets up its own engine before it creates objects.
    eng::Engine engine;
    eng::GameObject& gate = eng::createObject("Gate");
    auto& box = gate.addComponent<eng::BoxCollider>();
    auto& board = eng::createObject("Board", &gate).addComponent<eng::MeshRenderer>();
    board.material = eng::makeMaterial("board", eng::Color::red());
    // The gate has no Checkpoint component to name its board, so the renderer is looked up on the
    // first child.
    Checkpoint::markTaken(box);
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(board.material->color, eng::Color::green());
    eng::GameObject& bare = eng::createObject("Bare");
    auto& bareBox = bare.addComponent<eng::BoxCollider>();
    // With no child there is no board to colour, and switching off the collider is all that is
    // left to do.
    Checkpoint::markTaken(bareBox);
    EXPECT_FALSE(bareBox.enabled);
}

}  // namespace
}  // namespace tr::testing
