// The computer rider: drives through the race inputs, avoids what is ahead, jumps hurdles,
// and gives way to a person at the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "platform/input.h"
#include "platform/physics.h"
#include "race_fixture.h"
#include "vehicles/opponent.h"
#include "vehicles/pick_up_item.h"

namespace tr::testing {
namespace {

class AutopilotTest : public RaceFixture {
  protected:
    Player& autoBike() {
        Autopilot::enabled = true;
        setGameType(GameType::Rally);
        Player& bike = spawnBike();
        race->setUp({.raceStatus = RaceStatus::Running, .nitro = 0});
        race->opponentsParent = eng::createObject("Opponents");
        return bike;
    }

    // A vehicle standing on the road, to be steered around; the test scrolls it past the bike.
    eng::GameObject& parked(float x, float z) {
        // The car hangs from the race's opponents' parent instead of standing loose in the scene,
        // so autoBike() must have run before this is called.
        eng::GameObject& car = eng::createObject("Parked", race->opponentsParent.get());
        car.transform.localPosition = eng::Vec3(x, 0, z);
        return car;
    }

    // Scrolls `item` toward the bike at the bike's speed and returns the sideways gap at the moment
    // it passes the bike.
    float gapWhenPassing(Player& bike, eng::GameObject& item, int frames) {
        // Each frame runs first and the item then moves back by the speed the bike has after that
        // frame, so speed changes are followed. If the item does not reach the bike within
        // `frames`, the result is INFINITY, which fails any upper limit on the gap.
        for (int i = 0; i < frames; ++i) {
            run(1);
            item.transform.localPosition.z -= bike.speed.z;
            if (item.transform.position().z <= bike.transform().position().z)
                return std::fabs(item.transform.position().x - bike.transform().position().x);
        }
        return INFINITY;
    }

    // A hurdle across the middle of the road, `width` wide, `z` ahead.
    static eng::GameObject& hurdleAt(float z, float width) {
        eng::GameObject& hurdle = eng::createObject("Hurdle");
        hurdle.tag = Autopilot::HURDLE_TAG;
        hurdle.transform.localPosition = eng::Vec3(0, 0, z);
        // The collider's x size is the full width, so a hurdle of width 2 reaches 1 unit to either
        // side of its middle.
        hurdle.addComponent<eng::BoxCollider>().size = eng::Vec3(width, 1, 1);
        return hurdle;
    }

    // A pick-up group holding one fuel can at (x, z); returns the can.
    static eng::GameObject& pickUpGroup(float x, float z) {
        eng::GameObject& group = eng::createObject("Group");
        // This component is what makes the group a pick-up group to the rider, and it counts even
        // while switched off. Being off, it leaves moving the group to the test.
        group.addComponent<PickUpItem>().enabled = false;
        eng::GameObject& can = eng::createObject("Can", &group);
        can.tag = "Fuel";
        group.transform.localPosition = eng::Vec3(0, 0, z);
        // The group carries the distance ahead and the can the sideways offset, so the can stands
        // at (x, 0, z) in the world.
        can.transform.localPosition = eng::Vec3(x, 0, 0);
        return can;
    }

    // The function has to return void because ASSERT_TRUE leaves it with a plain return. A script
    // that does not parse marks the test as failed and is not handed to the engine.
    void press(const std::string& script) {
        auto input = std::make_shared<eng::InputScript>();
        std::string error;
        ASSERT_TRUE(input->parse(script, error)) << error;
        engine.setInputScript(input);
    }
};

// The order matters: the first bike is spawned while the flag is still off, and autoBike() then
// turns it on for the second.
TEST_F(AutopilotTest, IsOnlyOnTheBikeWhenEnabled) {
    EXPECT_EQ(spawnBike().getComponent<Autopilot>(), nullptr);
    EXPECT_NE(autoBike().getComponent<Autopilot>(), nullptr);
}

TEST_F(AutopilotTest, HoldsTheThrottleThroughTheRaceInputs) {
    Player& bike = autoBike();
    run(120);
    EXPECT_EQ(race->inputVertical, 1);
    EXPECT_TRUE(race->isAccelerate);
    EXPECT_GT(bike.speed.z, 0.5f);
}

// The car starts straight ahead at the bike's own x, so holding the line would hit it. The road
// edges are checked on each frame, since swerving off the road would also clear the car.
TEST_F(AutopilotTest, SteersAroundAVehicleAheadAndStaysOnTheRoad) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& car = parked(0, 40);
    bool passed = false;
    for (int i = 0; i < 120 && !passed; ++i) {
        run(1);
        car.transform.localPosition.z -= bike.speed.z;
        const eng::Vec3 me = bike.transform().position();
        const eng::Vec3 it = car.transform.position();
        EXPECT_GE(me.x, race->minX);
        EXPECT_LE(me.x, race->maxX);
        // The sideways gap is measured on the first frame that brings the two within 2 units along
        // the road. `passed` then ends the loop, and it also makes the test fail if they do not
        // meet within 120 frames.
        if (std::fabs(it.z - me.z) < 2) {
            EXPECT_GT(std::fabs(it.x - me.x), Autopilot::PATH_HALF_WIDTH);
            passed = true;
        }
    }
    EXPECT_TRUE(passed);
}

// The bike starts 3 units beyond the right edge and has 240 frames to come back. It must end
// inside the margin the rider keeps from the edge, with half a unit of tolerance.
TEST_F(AutopilotTest, KeepsInsideTheRoadEdges) {
    Player& bike = autoBike();
    bike.transform().setPosition(eng::Vec3(race->maxX + 3, 0, 0));
    bike.speed.z = bike.maxSpeed;
    run(240);
    EXPECT_LE(bike.transform().position().x, race->maxX - Autopilot::EDGE_MARGIN + 0.5f);
}

// At 40 wide the hurdle reaches 20 units to either side of the bike's line. The same hurdle is
// tried at 100 and then at 40 ahead, one frame each, so the distance alone decides whether the
// bike leaves the ground.
TEST_F(AutopilotTest, JumpsAHurdleAhead) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& hurdle = hurdleAt(100, 40);
    run(1);
    EXPECT_EQ(bike.yVel, 0.0f) << "too far ahead yet";
    hurdle.transform.localPosition.z = 40;
    run(1);
    EXPECT_GT(bike.transform().position().y, 0);
}

TEST_F(AutopilotTest, JumpsAHurdleOnARoadBlock) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& block = eng::createObject("road_111");
    block.transform.localPosition = eng::Vec3(0, 0, 30);
    // The hurdle sits two levels below the block, so the rider has to search deeper than the
    // block's direct children.
    eng::GameObject& dressing = eng::createObject("Dressing", &block);
    eng::GameObject& hurdle = eng::createObject("Hurdle", &dressing);
    hurdle.tag = Autopilot::HURDLE_TAG;
    hurdle.transform.localPosition = eng::Vec3(8, 0, 0);  // beside the bike's path
    race->road_111 = block;
    run(1);
    EXPECT_EQ(bike.yVel, 0.0f);
    // Moving the hurdle from 8 units aside onto the bike's line is the one change between the two
    // frames, which ties the jump to the hurdle being in the way.
    hurdle.transform.localPosition.x = 0;
    run(1);
    EXPECT_GT(bike.transform().position().y, 0);
}

TEST_F(AutopilotTest, RidesOverAPickUpItCanReach) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& can = pickUpGroup(6, 120);
    EXPECT_LT(gapWhenPassing(bike, can, 200), 1);
}

TEST_F(AutopilotTest, RidesOverAPickUpWhoseGroupBecameOneAfterItWasFirstSeen) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    // A plain group with a can, passed over by the pick-up search for some frames first.
    eng::GameObject& group = eng::createObject("Group");
    eng::GameObject& can = eng::createObject("Can", &group);
    can.tag = "Fuel";
    group.transform.localPosition = eng::Vec3(0, 0, 160);
    can.transform.localPosition = eng::Vec3(6, 0, 0);
    // These frames let the rider see the group while it is not yet a pick-up group. If it
    // remembered that first answer for good, it would ride past the can, and the gap would stay
    // near 6 instead of below 1.
    run(5);
    group.addComponent<PickUpItem>().enabled = false;
    EXPECT_LT(gapWhenPassing(bike, can, 200), 1);
}

// A coin nearer on one side and a fuel can further on the other, both in reach unless moved
// out of it: with room in the tank the fuel comes first, else the nearer pick-up.
struct ChoiceCase {
    const char* name;
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
    float fuel;
    float fuelX;
    // This picks which of the two items the passing gap is measured against. The other one is not
    // checked.
    bool ridesOverFuel;
};

// AutopilotTest already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface. TestWithParam would add that base a second time.
class PickUpChoice : public AutopilotTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PickUpChoice, TakesFuelFirstOnlyWithRoomInTheTank) {
    const ChoiceCase& c = GetParam();
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& group = eng::createObject("Group");
    group.addComponent<PickUpItem>().enabled = false;
    eng::GameObject& coin = eng::createObject("Coin", &group);
    coin.tag = "Coin";
    coin.transform.localPosition = eng::Vec3(-4, 0, 70);
    eng::GameObject& can = eng::createObject("Can", &group);
    can.tag = "Fuel";
    can.transform.localPosition = eng::Vec3(c.fuelX, 0, 120);
    eng::GameObject& target = c.ridesOverFuel ? can : coin;
    float gap = INFINITY;
    for (int i = 0; i < 200 && gap == INFINITY; ++i) {
        race->setUp({.fuel = c.fuel});
        run(1);
        group.transform.localPosition.z -= bike.speed.z;
        if (target.transform.position().z <= bike.transform().position().z)
            gap = std::fabs(target.transform.position().x - bike.transform().position().x);
    }
    EXPECT_LT(gap, 1);
}

// The first two rows differ in the fuel alone and the first and third in the can's x alone, so
// each changed choice has one cause.
INSTANTIATE_TEST_SUITE_P(
    Table, PickUpChoice,
    ::testing::Values(ChoiceCase{"ALowTankRidesForTheFuelPastANearerCoin", 40, 6, true},
                      ChoiceCase{"AFullTankTakesTheNearerCoin", Player::FUEL_CAP, 6, false},
                      ChoiceCase{"ALowTankTakesTheCoinWhenNoFuelIsInReach", 40, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The can is 12 to the side but 30 ahead. The gap has to stay above 10, so the rider may not even
// drift far toward it.
TEST_F(AutopilotTest, LeavesAPickUpTooFarToTheSideToReach) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& can = pickUpGroup(12, 30);
    EXPECT_GT(gapWhenPassing(bike, can, 200), 10);
}

// An expert at the road's edge with a can out of its reach across the road: low on fuel it
// heads for the middle, from where a can on any lane comes in reach; with fuel to spare it
// keeps its line.
struct EdgeCase {
    const char* name;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
    float fuel;
    bool leavesTheEdge;
};

class LowTankAtTheEdge : public AutopilotTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(LowTankAtTheEdge, SendsTheExpertTowardTheMiddle) {
    Player& bike = autoBike();
    Autopilot::skill = RiderSkill::Expert;
    race->setUp({.fuel = GetParam().fuel});
    bike.speed.z = bike.maxSpeed;
    const float edge = race->minX + Autopilot::EDGE_MARGIN;
    bike.transform().setPositionX(edge);
    bike.getComponent<Autopilot>()->targetX = edge;
    pickUpGroup(12, Autopilot::PICK_UP_LOOK_AHEAD - 5);
    run(30);
    const float moved = bike.transform().position().x - edge;
    if (GetParam().leavesTheEdge)
        EXPECT_GT(moved, 3);
    else
        EXPECT_LT(moved, 1);
}

INSTANTIATE_TEST_SUITE_P(Tanks, LowTankAtTheEdge,
                         ::testing::Values(EdgeCase{"LowOnFuel", 25, true},
                                           EdgeCase{"WithFuelToSpare", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutopilotTest, SteersRoundANarrowHurdle) {
    Player& bike = autoBike();
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& hurdle = hurdleAt(55, 2);
    // The hurdle's half width is 1, so a gap above 1 plus the bike's half width means that the two
    // do not overlap.
    EXPECT_GT(gapWhenPassing(bike, hurdle, 200), 1 + Autopilot::BIKE_HALF_WIDTH);
}

// Each skill's use of a held charge on a clear road, early in a lap race and on its last
// stretch (the finish within reach of the charges held).
struct NitroCase {
    const char* name;
    friend void PrintTo(const NitroCase& c, std::ostream* os) { *os << c.name; }
    RiderSkill skill;
    bool nitroAllowed;
    float distance;  // the bike's distance into the race
    bool fires;
};

class NitroBySkill : public AutopilotTest, public ::testing::WithParamInterface<NitroCase> {};

TEST_P(NitroBySkill, FiresAChargeWhenItsSkillSays) {
    const NitroCase& c = GetParam();
    Autopilot::skill = c.skill;
    Autopilot::nitroAllowed = c.nitroAllowed;
    Player& bike = autoBike();
    bike.distance = c.distance;
    race->setUp({.nitroCount = 2});
    run(1);
    EXPECT_EQ(race->nitroCount, c.fires ? 1 : 2);
    if (c.fires) {
        EXPECT_GT(race->nitro, 90);
    }
}

constexpr float EARLY = 500;
constexpr float LAST_STRETCH = RaceFixture::LAP_LENGTH * RaceFixture::TOTAL_LAPS - 1000;

INSTANTIATE_TEST_SUITE_P(
    Table, NitroBySkill,
    ::testing::Values(
        NitroCase{"ANoviceNeverFires", RiderSkill::Novice, true, LAST_STRETCH, false},
        NitroCase{"AClubRiderFiresAtOnce", RiderSkill::Club, true, EARLY, true},
        NitroCase{"AnExpertKeepsItsChargesEarlyInTheRace", RiderSkill::Expert, true, EARLY, false},
        NitroCase{"AnExpertFiresOnTheLastStretch", RiderSkill::Expert, true, LAST_STRETCH, true},
        NitroCase{"WithNitroOffAnExpertKeepsItsCharges", RiderSkill::Expert, false, LAST_STRETCH,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// On the last stretch a rival just ahead fights a fresh pass, so the expert tails it a while
// before it fires.
TEST_F(AutopilotTest, OnTheLastStretchAnExpertTailsARivalBeforeItPasses) {
    Player& bike = autoBike();
    // Three charges: the dash starts 2700 from the finish, and the test ends before it.
    bike.distance = RaceFixture::LAP_LENGTH * RaceFixture::TOTAL_LAPS - 2600;
    race->setUp({.nitroCount = 3});
    // A rival riding just ahead, off the bike's lane so the way stays clear.
    eng::GameObject& rival = parked(8, 15);
    run(Autopilot::TAIL_FRAMES - 10);
    EXPECT_EQ(race->nitroCount, 3) << "not yet: the rival still fights a pass";
    EXPECT_NEAR(rival.transform.position().z, 15, 1e-3f);
    run(20);
    EXPECT_EQ(race->nitroCount, 2);
}

// Who leaves a pick-up beside its line: a novice anywhere, and every rider in the smash game
// (its pick-ups give no boost, and riding for them meets car backs); an expert in a lap race
// rides for it.
struct PickUpLineCase {
    const char* name;
    friend void PrintTo(const PickUpLineCase& c, std::ostream* os) { *os << c.name; }
    RiderSkill skill;
    GameType gameType;
    bool takes;
};

class PickUpBesideTheLine : public AutopilotTest,
                            public ::testing::WithParamInterface<PickUpLineCase> {};

TEST_P(PickUpBesideTheLine, IsTakenOnlyByARiderWhoRidesForIt) {
    const PickUpLineCase& c = GetParam();
    Autopilot::skill = c.skill;
    Player& bike = autoBike();
    setGameType(c.gameType);
    bike.speed.z = bike.maxSpeed;
    eng::GameObject& can = pickUpGroup(4, 100);
    const float gap = gapWhenPassing(bike, can, 200);
    if (c.takes) {
        EXPECT_LT(gap, 1);
    } else {
        EXPECT_GT(gap, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickUpBesideTheLine,
    ::testing::Values(PickUpLineCase{"AnExpertInALapRaceRidesForIt", RiderSkill::Expert,
                                     GameType::Rally, true},
                      PickUpLineCase{"ANoviceLeavesIt", RiderSkill::Novice, GameType::Rally, false},
                      PickUpLineCase{"AnExpertInTheSmashGameLeavesIt", RiderSkill::Expert,
                                     GameType::SmashAndCrash, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiderSkillNames, ReadBackAndRefuseAnyOther) {
    for (RiderSkill s : {RiderSkill::Novice, RiderSkill::Club, RiderSkill::Expert}) {
        RiderSkill back = RiderSkill::Novice;
        EXPECT_TRUE(parseRiderSkill(riderSkillName(s), back));
        EXPECT_EQ(back, s);
    }
    RiderSkill kept = RiderSkill::Club;
    for (const char* bad : {"", "Expert", "pro", "novice "}) {
        EXPECT_FALSE(parseRiderSkill(bad, kept)) << bad;
        EXPECT_EQ(kept, RiderSkill::Club);
    }
}

// A rival knocked out of the knock-out leaves the racers but brakes to a stop on the road, in
// plain sight: the rider still steers round it.
TEST_F(AutopilotTest, SteersRoundAKnockedOutRivalLeftStandingOnTheRoad) {
    Player& bike = autoBike();
    setGameType(GameType::KnockOut);
    bike.speed.z = bike.maxSpeed;
    // Seen among the racers while still far ahead, it comes into reach only once out of them.
    eng::GameObject& rival = parked(0, Autopilot::LOOK_AHEAD + 40);
    run(1);
    rival.setParent(nullptr, true);  // as the knock-out takes it out of the racers
    EXPECT_GT(gapWhenPassing(bike, rival, 200), Autopilot::PATH_HALF_WIDTH);
}

// A chase target just behind the bike matches the bike's speed: let come back while the bike
// rolls, it stands still with it once both crawl, so the rider rides on instead of waiting.
struct StalledCase {
    const char* name;
    friend void PrintTo(const StalledCase& c, std::ostream* os) { *os << c.name; }
    float bikeSpeed;
    float throttle;
};

class ChaseTargetBehind : public AutopilotTest,
                          public ::testing::WithParamInterface<StalledCase> {};

TEST_P(ChaseTargetBehind, IsWaitedForOnlyWhileTheBikeRolls) {
    Player& bike = autoBike();
    setGameType(GameType::HP);
    eng::GameObject& target = parked(1, -2);
    target.addComponent<Opponent>().enabled = false;
    race->targetOpponent = target;
    bike.speed.z = GetParam().bikeSpeed;
    run(1);
    EXPECT_EQ(race->inputVertical, GetParam().throttle);
}

INSTANTIATE_TEST_SUITE_P(Table, ChaseTargetBehind,
                         ::testing::Values(StalledCase{"ARollingBikeLetsItComeBack", 1.5f, 0},
                                           StalledCase{"ACrawlingBikeRidesOn",
                                                       Autopilot::STALLED_SPEED / 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the smash game a car close ahead is passed on its side for the blades. A vehicle far
// ahead in that lane is for after the pass: swerving to another lane now would cut across the
// hunted car's back, which busts the bike.
TEST_F(AutopilotTest, KeepsItsBladePassWhenTheLaneIsBlockedFarBeyondTheCar) {
    Player& bike = autoBike();
    setGameType(GameType::SmashAndCrash);
    bike.speed.z = bike.maxSpeed;
    const float carHalfWidth = 1;
    eng::GameObject& car = parked(-3, 40);
    car.addComponent<Opponent>().enabled = false;
    car.addComponent<eng::BoxCollider>().size = eng::Vec3(2 * carHalfWidth, 2, 4);
    eng::GameObject& far = parked(-1, 56);
    // The nearest the bike comes sideways to the car while riding up behind it.
    float nearest = INFINITY;
    float side = 0;
    for (int i = 0; i < 60 && side == 0; ++i) {
        run(1);
        car.transform.localPosition.z -= bike.speed.z;
        far.transform.localPosition.z -= bike.speed.z;
        const float dx = bike.transform().position().x - car.transform.position().x;
        const float dz = car.transform.position().z - bike.transform().position().z;
        if (dz > 0 && dz < 10) nearest = std::min(nearest, std::fabs(dx));
        if (dz <= 0) side = dx;
    }
    EXPECT_GT(nearest, carHalfWidth + Autopilot::BIKE_HALF_WIDTH) << "never behind its back";
    EXPECT_GT(side, 0) << "passed on the side it was heading for";
    EXPECT_LT(side, Autopilot::BLADE_REACH + carHalfWidth) << "close enough for the blades";
}

TEST_F(AutopilotTest, GivesWayToAPersonAtTheKeyboard) {
    Player& bike = autoBike();
    press("1 press Left\n");
    race->releaseThrottle();
    run(30);
    EXPECT_EQ(race->inputVertical, 0);
    EXPECT_FALSE(race->isAccelerate);
    EXPECT_EQ(bike.speed.z, 0.0f);
}

TEST_F(AutopilotTest, DoesNothingOnceTheRaceIsOver) {
    autoBike();
    race->setUp({.raceStatus = RaceStatus::Over});
    race->holdThrottle(0);
    run(5);
    EXPECT_EQ(race->inputVertical, 0);
}

}  // namespace
}  // namespace tr::testing
