// What happens to a rival or traffic vehicle on contact and as a wreck: rear-ending another
// vehicle, taking a checkpoint, the wreck's smoke and untouchability, the police chase's health
// bar, braking wreck, marker, traffic recycling and avoidance, and the smash game's recycling.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "../case_names.h"
#include "content/library.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "race_fixture.h"
#include "scenes/race/rivals.h"
#include "scenes/race/road_items.h"
#include "vehicles/checkpoint.h"
#include "vehicles/ground_shadow.h"
#include "vehicles/opponent.h"
#include "vehicles/roll_on.h"

namespace tr::testing {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// These two are indexes into the list that race_scene::opponentTemplates() returns. The car index
// equals the number of racing bike variants, so it relies on those variants filling the front of
// the list.
constexpr int BIKE_TEMPLATE = 0;
constexpr int CAR_TEMPLATE = content::RACING_BIKE_VARIANTS;
// Far from either end of the lap, so recycling may happen.
constexpr float MID_LAP = 5000;

// Builds vehicles from the race's own templates under one opponents parent. The tests then set
// speeds, health or lap distances by hand and step frames, so an outcome depends on those values
// and not on how a race happened to unfold.
class OpponentContactsTest : public RaceFixture {
  protected:
    // The base set-up has to come first because the next line already uses race. The parent must
    // exist before vehicle() is called, since vehicle() hangs what it makes under it.
    void SetUp() override {
        RaceFixture::SetUp();
        race->opponentsParent = eng::createObject("Opponents");
    }

    // A vehicle from the race's own templates at (x, 0, z) in front of a started bike, with
    // its start step done and standing still.
    Opponent& vehicle(GameType gameType, float x, float z, int type = Opponent::TYPE_RACER,
                      int templateIndex = BIKE_TEMPLATE) {
        // The game type is set before the bike and the vehicle are made, so that their start step
        // already runs under it.
        setGameType(gameType);
        // A test may call vehicle() twice, as the rear-end and avoidance tests do; the second call
        // keeps the bike that is already there.
        if (!GamePlay::player) spawnBike();
        const auto templates = race_scene::opponentTemplates();
        eng::GameObject& obj = templates[static_cast<size_t>(templateIndex)].instantiate(
            eng::Vec3(x, 0, z), eng::identityQuat(), race->opponentsParent.get());
        auto& opp = *obj.getComponent<Opponent>();
        // The type is written before the frame below, so the start step sees it. That frame also
        // steps vehicles made by earlier calls, so a test with two of them should give them their
        // speeds after the second call.
        opp.type = type;
        run(1);
        // Clears whatever speed the start step left, so that a vehicle moves at first with just
        // the speed its test gives it.
        opp.speed = eng::Vec3(0);
        return opp;
    }

    // Puts the bike `at` into its lap and `opp` `dz` from it along the road.
    void placeOnLap(Opponent& opp, float dz, float at = MID_LAP) {
        // Both distance fields and the lap of both riders are written together, so that the gap is
        // the same by either measure. With dz = -20 at the default place, the bike stands at 5000
        // and the vehicle at 4980, both in lap 1.
        Player& bike = *GamePlay::player;
        bike.distance = bike.currDistance = at;
        opp.distance = opp.currDistance = at + dz;
        opp.lap = bike.lap = 1;
    }

    static eng::BoxCollider& box(const Opponent& opp) {
        return *opp.getComponent<eng::BoxCollider>();
    }
};

// ---- rear-ending ----

struct RearEndCase {
    const char* name;
    friend void PrintTo(const RearEndCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    // Fraction of the front vehicle's speed that the rear one is left with after the touch.
    float share;
};

class RearEndTest : public OpponentContactsTest,
                    public ::testing::WithParamInterface<RearEndCase> {};

TEST_P(RearEndTest, TheVehicleBehindKeepsAShareOfTheFrontOnesSpeed) {
    const RearEndCase& c = GetParam();
    Opponent& front = vehicle(c.gameType, 0, 30);
    Opponent& back = vehicle(c.gameType, 0, 10);
    // The speeds differ so that the result shows whose speed was shared out. With a share of 0.6
    // the rear vehicle must end at 0.6, whereas the same share of its own speed would give 1.2.
    front.speed.z = 1;
    back.speed.z = 2;
    // The back one closes in by a unit a frame and touches after about 18.
    run(25);
    EXPECT_FLOAT_EQ(back.speed.z, c.share * 1);
    EXPECT_FLOAT_EQ(front.speed.z, 1);
    // The effect is looked up by name among the vehicle's children, so this test depends on the
    // name "DashEffect". It belongs to the vehicle that ran into the other, and the one in front
    // must have none.
    EXPECT_NE(back.gameObject().find("DashEffect"), nullptr);
    EXPECT_EQ(front.gameObject().find("DashEffect"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(GameTypes, RearEndTest,
                         ::testing::Values(RearEndCase{"LapRace", GameType::Rally, 0.6f},
                                           RearEndCase{"KnockOut", GameType::KnockOut, 0.6f},
                                           RearEndCase{"PoliceChaseKeepsMore", GameType::HP, 0.8f},
                                           RearEndCase{"Smash", GameType::SmashAndCrash, 0.6f}),
                         case_names::ByCaseName{});

// ---- checkpoints ----

struct CheckpointCase {
    const char* name;
    friend void PrintTo(const CheckpointCase& c, std::ostream* os) { *os << c.name; }
    float gateZ;
    bool taken;
};

class RivalCheckpointTest : public OpponentContactsTest,
                            public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(RivalCheckpointTest, ARivalTakesOnlyACheckpointAheadOfThePlayer) {
    const CheckpointCase& c = GetParam();
    // The rival starts 8 units short of the gate and moves 1 a frame, so the 12 frames below carry
    // it through. For the gate at 20 that is from 12 to about 24; for the gate at -4 it is from
    // -12 to about 0, with the gate behind the bike's start.
    Opponent& rival = vehicle(GameType::KnockOut, 0, c.gateZ - 8);
    eng::GameObject& arch =
        race_scene::checkpointTemplate().instantiate(eng::Vec3(0, 2.5f, c.gateZ));
    auto& gate = *arch.find("Gate")->getComponent<eng::BoxCollider>();
    const Checkpoint& checkpoint = *arch.getComponent<Checkpoint>();
    rival.speed.z = 1;
    run(12);
    // Taking a checkpoint shows in three places at once: the gate's collider goes off, the board
    // turns from red to green, and the knock-out request is raised. A checkpoint that was not
    // taken must leave all three as they were.
    EXPECT_EQ(gate.enabled, !c.taken);
    EXPECT_EQ(checkpoint.checkpointBoard->material->color,
              c.taken ? eng::Color::green() : eng::Color::red());
    EXPECT_EQ(race->knockOutFlag, c.taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gates, RivalCheckpointTest,
                         ::testing::Values(CheckpointCase{"AheadOfThePlayer", 20, true},
                                           CheckpointCase{"BehindThePlayer", -4, false}),
                         case_names::ByCaseName{});

// ---- the wreck ----

TEST_F(OpponentContactsTest, AWreckedCarSmokesAndCanNoLongerBeTouched) {
    Opponent& car = vehicle(GameType::HP, 3, 20, Opponent::TYPE_RACER, CAR_TEMPLATE);
    // The test supplies the rank dot itself, because the checks below read its colour and its
    // scale after the wreck.
    eng::GameObject& dot = eng::createObject("RankDot");
    car.rankDot = &dot.addComponent<eng::Image>();
    // The second call stands for a further hit on a car that is already wrecked. It must not add
    // another smoke, which the count further down checks.
    car.damageCar();
    car.damageCar();
    run(1);
    ASSERT_TRUE(car.smokeEffect);
    EXPECT_EQ(car.smokeEffect->parent(), &car.gameObject());
    // The smoke sits 1 above and 1 ahead of the car's origin. Its z is compared with the car's
    // present position and not with 20, so a small move during the frame does no harm.
    const eng::Vec3 smoke = car.smokeEffect->transform.position();
    EXPECT_NEAR(smoke.x, 3, 1e-4f);
    EXPECT_NEAR(smoke.y, 1, 1e-4f);
    EXPECT_NEAR(smoke.z, car.transform().position().z + 1, 1e-4f);
    // Counts the children that share the smoke's name, passing over those already marked for
    // destruction. These can still be in the child list, so counting them would report a smoke
    // that is on its way out.
    int smokes = 0;
    for (auto* child : car.gameObject().children())
        if (child->name == car.smokeEffect->name && !child->pendingDestroy()) ++smokes;
    EXPECT_EQ(smokes, 1) << "a second wreck leaves one smoke";
    // With its collider off the wreck takes no more contacts. The parent of the health bar is
    // hidden rather than the bar alone, so the frame around it goes too.
    EXPECT_FALSE(box(car).enabled);
    EXPECT_FALSE(car.healthBar->parent()->activeSelf());
    EXPECT_FALSE(car.pointer->activeSelf());
    EXPECT_EQ(car.rankDot->color, eng::Color::black());
    EXPECT_EQ(dot.transform.localScale, eng::Vec3(0.5f));
    // The smoke keeps rising while the wreck is on the road.
    run(300);
    EXPECT_TRUE(car.smokeEffect);
}

// ---- police chase ----

struct HealthBarCase {
    const char* name;
    friend void PrintTo(const HealthBarCase& c, std::ostream* os) { *os << c.name; }
    // Health left, which the test also sets to zero and below; `full` is the value that counts as
    // a whole bar.
    float health;
    float full;
    float barScale;
};

class PoliceHealthBarTest : public OpponentContactsTest,
                            public ::testing::WithParamInterface<HealthBarCase> {};

TEST_P(PoliceHealthBarTest, TheBarShowsTheShareOfHealthLeft) {
    const HealthBarCase& c = GetParam();
    Opponent& target = vehicle(GameType::HP, 0, 40, Opponent::TYPE_RACER, CAR_TEMPLATE);
    race->setUp({.raceStatus = RaceStatus::Running});
    // Both values are overwritten after the start step, so the bar is worked out from the case's
    // numbers and not from those the vehicle started with.
    target.health = c.health;
    target.actualHealth = c.full;
    run(1);
    EXPECT_FLOAT_EQ(target.healthBar->transform.localScale.x, c.barScale);
}

// The bar's x scale is health divided by full health, held at 0 from below: 17 of 34 gives 0.5,
// and -5 of 34 gives 0 instead of a mirrored bar. A full value of 0 must also give 0, where a
// plain division 0/0 would put a NaN into the scale.
INSTANTIATE_TEST_SUITE_P(Healths, PoliceHealthBarTest,
                         ::testing::Values(HealthBarCase{"Untouched", 34, 34, 1},
                                           HealthBarCase{"OneContactOfTwo", 17, 34, 0.5f},
                                           HealthBarCase{"TakenDown", 0, 34, 0},
                                           HealthBarCase{"BelowZero", -5, 34, 0},
                                           HealthBarCase{"NoFullValue", 0, 0, 0}),
                         case_names::ByCaseName{});

TEST_F(OpponentContactsTest, AWreckedTargetBrakesToAStop) {
    Opponent& target = vehicle(GameType::HP, 0, 40, Opponent::TYPE_RACER, CAR_TEMPLATE);
    // Zero health is what makes the target brake here; damageCar is not called.
    target.health = 0;
    target.acceleration = 0.01f;
    target.speed.z = 1;
    run(1);
    // One frame takes off 0.1, which is ten times the acceleration of 0.01 set above.
    EXPECT_NEAR(target.speed.z, 0.9f, 1e-5f);
    // At 0.1 a frame the remaining 0.9 is gone after 9 frames. The other 11 show that the speed
    // stays at exactly zero and does not run on into reverse.
    run(20);
    EXPECT_EQ(target.speed.z, 0.0f);
}

struct MarkerCase {
    const char* name;
    friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
    float dz;
    float growth;
};

class MarkerGrowthTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerGrowthTest, TheMarkerGrowsWithDistanceUpToFourTimes) {
    EXPECT_FLOAT_EQ(Opponent::markerGrowth(GetParam().dz), GetParam().growth);
}

// The growth fits the distance divided by 70, without its sign and held between 1 and 4. So 140
// gives 2 on either side, 280 gives 4, and 1000, which would give about 14, stays at 4.
INSTANTIATE_TEST_SUITE_P(Distances, MarkerGrowthTest,
                         ::testing::Values(MarkerCase{"AtTheCamera", 0, 1},
                                           MarkerCase{"SeventyAhead", 70, 1},
                                           MarkerCase{"HundredFortyAhead", 140, 2},
                                           MarkerCase{"HundredFortyBehind", -140, 2},
                                           MarkerCase{"TwoHundredEightyAhead", 280, 4},
                                           MarkerCase{"FarAhead", 1000, 4}),
                         case_names::ByCaseName{});

TEST_F(OpponentContactsTest, TheTargetMarkerTakesItsGrowthAndTurns) {
    Opponent& target = vehicle(GameType::HP, 0, 140, Opponent::TYPE_RACER, CAR_TEMPLATE);
    // Taken after the start step inside vehicle(), so just the ten frames that follow count
    // towards the turn.
    const eng::Quat before = target.pointer->transform.localRotation;
    run(10);
    // At 140 units the growth is 2, and it multiplies the marker's own pointerScale instead of
    // replacing it.
    EXPECT_NEAR(target.pointer->transform.localScale.x, target.pointerScale.x * 2, 1e-4f);
    // Ten frames at 3 degrees make 30. The turn is multiplied on the right, which puts it about
    // the marker's own axis even if the marker is tilted.
    const eng::Quat turned = before * eng::quatFromEuler(eng::Vec3(0, 30, 0));
    // A quaternion and its negative stand for the same rotation, so the dot product may come out
    // as 1 or -1. Its absolute value is near 1 exactly when the two rotations agree.
    EXPECT_NEAR(std::fabs(glm::dot(target.pointer->transform.localRotation, turned)), 1, 1e-4f)
        << "not turned 3 degrees a frame about its own vertical axis";
}

struct RecycleCase {
    const char* name;
    friend void PrintTo(const RecycleCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    int type;
    float dz;      // from the bike along the road
    float bikeAt;  // the bike's lap distance
    int minAhead;  // 0: stays where it is
};

class RecycleTest : public OpponentContactsTest,
                    public ::testing::WithParamInterface<RecycleCase> {};

TEST_P(RecycleTest, APassedVehicleComesBackFurtherUpTheRoad) {
    const RecycleCase& c = GetParam();
    Opponent& opp = vehicle(c.gameType, 0, 30, c.type, CAR_TEMPLATE);
    // These lap distances decide whether the vehicle is recycled; the z of 30 it was made at
    // merely keeps it clear of the bike.
    placeOnLap(opp, c.dz, c.bikeAt);
    const Player& bike = *GamePlay::player;
    run(1);
    const float ahead = opp.distance - bike.distance;
    // A case with no minimum expects the vehicle to be left alone, so its gap must still be the
    // one it was given and the checks below do not apply.
    if (c.minAhead == 0) {
        EXPECT_NEAR(ahead, c.dz, 1e-3f);
        return;
    }
    // The new place is drawn from a stretch 800 long: passed police traffic must land from 600 up
    // to 1400 ahead, and a passed smash car from 400 up to 1200.
    EXPECT_GE(ahead, static_cast<float>(c.minAhead));
    EXPECT_LT(ahead, static_cast<float>(c.minAhead + 800));
    // Both distances have to move by the same amount and the lap has to stay equal, or the placing
    // would see a gap that differs from the one on the road.
    EXPECT_NEAR(opp.currDistance - bike.currDistance, ahead, 1e-3f);
    EXPECT_EQ(opp.lap, bike.lap);
    const float x = opp.transform().position().x;
    EXPECT_GE(x, race->minX);
    EXPECT_LE(x, race->maxX);
}

// The cases stand on both sides of each limit. Police traffic comes back from 20 behind but not
// from 10, a smash car from 60 but not from 40. With the bike 250 short of the lap's end nothing
// is moved, as a place 600 or more ahead would lie beyond that end.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, RecycleTest,
    ::testing::Values(
        RecycleCase{"PolicePassedTraffic", GameType::HP, Opponent::TYPE_TRAFFIC, -20, MID_LAP, 600},
        RecycleCase{"PoliceTrafficJustBehind", GameType::HP, Opponent::TYPE_TRAFFIC, -10, MID_LAP,
                    0},
        RecycleCase{"PolicePassedTarget", GameType::HP, Opponent::TYPE_RACER, -20, MID_LAP, 0},
        RecycleCase{"PolicePassedTrafficNearTheLapEnd", GameType::HP, Opponent::TYPE_TRAFFIC, -20,
                    RaceFixture::LAP_LENGTH - 250, 0},
        RecycleCase{"SmashPassedCar", GameType::SmashAndCrash, Opponent::TYPE_RACER, -60, MID_LAP,
                    400},
        RecycleCase{"SmashCarJustBehind", GameType::SmashAndCrash, Opponent::TYPE_RACER, -40,
                    MID_LAP, 0},
        RecycleCase{"SmashPassedCarNearTheLapStart", GameType::SmashAndCrash, Opponent::TYPE_RACER,
                    -60, 320, 0},
        RecycleCase{"LapRacePassedTraffic", GameType::Rally, Opponent::TYPE_TRAFFIC, -60, MID_LAP,
                    0}),
    case_names::ByCaseName{});

TEST_F(OpponentContactsTest, ASmashedCarComesBackWholeButWithoutHealth) {
    Opponent& car = vehicle(GameType::SmashAndCrash, 0, 30, Opponent::TYPE_RACER, CAR_TEMPLATE);
    auto& look = *car.body->getComponent<eng::MeshRenderer>();
    // The lines from here to the hiding imitate the end of a throw: no health, smoke, a rolled
    // body, a scorched material, hidden parts and a root sunk below the road. Every one of these
    // but the health must be undone.
    car.health = 0;
    car.damageCar();
    car.center->transform.setLocalEulerAngles(eng::Vec3(0, 0, 140));
    look.material = eng::makeMaterial("scorched", eng::Color::black());
    car.hideVehicle();
    car.transform().localPosition.y = -0.2f;
    // 60 behind is far enough for a smash car to be recycled, as in the table above.
    placeOnLap(car, -60);
    run(2);
    EXPECT_GT(car.distance - GamePlay::player->distance, 300);
    EXPECT_TRUE(box(car).enabled);
    EXPECT_TRUE(car.center->activeSelf());
    EXPECT_TRUE(car.shadow->activeSelf());
    EXPECT_EQ(car.center->transform.localRotation, eng::identityQuat());
    EXPECT_EQ(look.material, car.actualMaterial);
    EXPECT_FALSE(car.smokeEffect);
    EXPECT_EQ(car.transform().position().y, 0.0f);
    // Health is the one thing that stays at zero, so code that reads it cannot take zero to mean
    // that the car is still lying wrecked.
    EXPECT_EQ(car.health, 0.0f);
}

// ---- traffic avoidance ----

struct AvoidCase {
    const char* name;
    friend void PrintTo(const AvoidCase& c, std::ostream* os) { *os << c.name; }
    int moverType;
    float trafficX;
    float gap;
    // Expected sideways goal, which lies 3 units from the traffic's x on the side the target
    // passes.
    float targetX;  // expected
    float sideSpeed;
};

class TrafficAvoidanceTest : public OpponentContactsTest,
                             public ::testing::WithParamInterface<AvoidCase> {};

// Values that no avoiding case produces. Finding them unchanged after the frame proves that the
// target left its earlier lane change alone.
constexpr float EARLIER_TARGET = 5;
constexpr float EARLIER_SPEED = 0.05f;

TEST_P(TrafficAvoidanceTest, ATargetSteersPastTrafficOnTheNearerSide) {
    const AvoidCase& c = GetParam();
    Opponent& target = vehicle(GameType::HP, 0, 10, c.moverType, CAR_TEMPLATE);
    vehicle(GameType::HP, c.trafficX, 10 + c.gap, Opponent::TYPE_TRAFFIC, CAR_TEMPLATE);
    // Set after both vehicles exist, because the second vehicle() call runs a frame in which the
    // target may already react to the traffic.
    target.targetX = EARLIER_TARGET;
    target.speed.x = EARLIER_SPEED;
    run(1);
    EXPECT_FLOAT_EQ(target.targetX, c.targetX);
    EXPECT_FLOAT_EQ(target.speed.x, c.sideSpeed);
}

// The goal is the traffic's x moved by 3 away from it: traffic at 0.5 gives 0.5 - 3 = -2.5, and
// traffic at -2.5 gives -2.5 + 3 = 0.5. The side speed is 0.1 with the sign of that direction.
// Traffic 40 ahead or 5 to the side is out of reach.
INSTANTIATE_TEST_SUITE_P(
    Traffic, TrafficAvoidanceTest,
    ::testing::Values(
        AvoidCase{"AheadOnTheRightSendsItLeft", Opponent::TYPE_RACER, 0.5f, 15, -2.5f, -0.1f},
        AvoidCase{"AheadOnTheLeftSendsItRight", Opponent::TYPE_RACER, -0.5f, 15, 2.5f, 0.1f},
        AvoidCase{"SeenOnlyByTheRightRay", Opponent::TYPE_RACER, 2.5f, 15, -0.5f, -0.1f},
        AvoidCase{"SeenOnlyByTheLeftRay", Opponent::TYPE_RACER, -2.5f, 15, 0.5f, 0.1f},
        AvoidCase{"BeyondTheRaysReach", Opponent::TYPE_RACER, 0.5f, 40, EARLIER_TARGET,
                  EARLIER_SPEED},
        AvoidCase{"WideOfEveryRay", Opponent::TYPE_RACER, 5, 15, EARLIER_TARGET, EARLIER_SPEED},
        AvoidCase{"TrafficDoesNotAvoidTraffic", Opponent::TYPE_TRAFFIC, 0.5f, 15, EARLIER_TARGET,
                  EARLIER_SPEED}),
    case_names::ByCaseName{});

// ---- templates ----

TEST_F(OpponentContactsTest, ASmashCarWithoutAThrowGetsOneAndSaysSo) {
    // Capturing has to begin before the car's start step, which is where the message is written.
    eng::ScopedLogCapture log;
    setGameType(GameType::SmashAndCrash);
    spawnBike();
    // A template with nothing but the Opponent component, so that the throw found afterwards can
    // have come from nowhere but the start step.
    eng::Template bare("BareCar", [](eng::GameObject& root) { root.addComponent<Opponent>(); });
    Opponent& car = *bare.instantiate().getComponent<Opponent>();
    run(1);
    EXPECT_TRUE(car.rollOn);
    EXPECT_TRUE(log.contains("Opponent BareCar has no RollOn"));
}

class RivalTemplateTest : public RaceFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RivalTemplateTest, EveryVehicleCanBeWreckedThrownAndMarked) {
    const eng::Template tpl = race_scene::opponentTemplates()[static_cast<size_t>(GetParam())];
    // No frame is run after this, so the checks see what the template itself builds. The start
    // step can add a missing RollOn, and running it first would hide a template that lacks one.
    eng::GameObject& obj = tpl.instantiate();
    const auto& opp = *obj.getComponent<Opponent>();
    const auto* collider = obj.getComponent<eng::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger) << "rivals must touch each other and checkpoints";
    const auto* roll = obj.getComponent<RollOn>();
    ASSERT_NE(roll, nullptr);
    EXPECT_TRUE(roll->body);
    // The player's kind of shadow, which keeps to the road under a jump and a throw.
    ASSERT_TRUE(opp.shadow);
    EXPECT_TRUE(opp.shadow->getComponent<GroundShadow>());
    EXPECT_TRUE(roll->explosion);
    EXPECT_TRUE(roll->blast);
    EXPECT_NE(obj.getComponent<eng::AudioSource>(), nullptr);
    EXPECT_TRUE(opp.dashEffectTemplate);
    EXPECT_TRUE(opp.crashEffect);
    ASSERT_TRUE(opp.body);
    // A recycled smash car gets actualMaterial back on its body, so it has to be the very material
    // the body wears when new.
    EXPECT_EQ(opp.actualMaterial, opp.body->getComponent<eng::MeshRenderer>()->material);
    EXPECT_TRUE(opp.pointer);
    ASSERT_TRUE(opp.healthBar);
    // A wreck hides the bar's parent. If that were the vehicle's root, the whole vehicle would
    // vanish along with the bar.
    EXPECT_NE(opp.healthBar->parent(), &obj) << "the bar needs a frame of its own to hide";
}

// The range runs up to the length of the template list, so a template added there is tested
// without a change here. The end value itself is left out, which keeps the index valid.
INSTANTIATE_TEST_SUITE_P(
    Templates, RivalTemplateTest,
    ::testing::Range(0, static_cast<int>(race_scene::opponentTemplates().size())),
    [](const ::testing::TestParamInfo<int>& info) {
        // GoogleTest accepts just letters, digits and underscores in the name of a case, so the
        // template's name is turned into an identifier first.
        return case_names::identifier(
            race_scene::opponentTemplates()[static_cast<size_t>(info.param)].name());
    });

}  // namespace
}  // namespace tr::testing
