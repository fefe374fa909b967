// The throw of a wrecked vehicle: the arc it flies, where it lands, how far it rolls, the
// landing blast and explosion, and what the smash game does with it afterwards.
#include "vehicles/roll_on.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "../case_names.h"
#include "content/library.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "race_fixture.h"
#include "scenes/race/rivals.h"
#include "vehicles/opponent.h"

namespace tr::testing {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// Not zero, so a flight that forgets to add its starting point lands in the wrong place.
constexpr float START_X = 2;
// Well above the 56 or so frames a flight takes; it only stops the loop when a flight does not
// end.
constexpr int MAX_FLIGHT_FRAMES = 200;

// Throws vehicles built from the race's real templates and follows them frame by frame. The tests
// call vehicle() first, start a throw with rollRight() or rollLeft(), then let flyOut() run it to
// the ground.
class RollOnTest : public RaceFixture {
  protected:
    // A rival built from the race's own templates, started, 30 ahead of a started bike.
    Opponent& vehicle(GameType gameType, int templateIndex = 0) {
        // The game type comes first because the bike and the vehicle are both created and started
        // under it.
        setGameType(gameType);
        // A second call in the same test reuses the bike, so two vehicles can share one race.
        if (!GamePlay::player) spawnBike();
        const auto templates = race_scene::opponentTemplates();
        eng::GameObject& obj =
            templates[static_cast<size_t>(templateIndex)].instantiate(eng::Vec3(START_X, 0, 30));
        run(1);
        return *obj.getComponent<Opponent>();
    }

    struct Flight {
        int frames = 0;
        float peak = 0;
        bool wasInAir = false;
    };
    // Runs frames until the flight is over.
    Flight flyOut(RollOn& roll) {
        Flight f;
        // The loop ends on landing or at the frame limit, and the result does not say which, so a
        // caller that cares must check rollFlag. If no throw was started, it returns at once with
        // zero frames.
        while (roll.rollFlag && f.frames < MAX_FLIGHT_FRAMES) {
            run(1);
            f.frames += 1;
            // The height is sampled once per frame, so the recorded peak can lie slightly under
            // the true top of the arc.
            f.peak = std::max(f.peak, roll.yOfArrow);
            f.wasInAir = f.wasInAir || roll.isInAir == 1;
        }
        return f;
    }
};

// ---- the arc ----

struct CurveCase {
    const char* name;
    friend void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }
    float x1, y1, x2, y2, x3, y3;
    bool valid;
};

class RollOnCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(RollOnCurveTest, TheArcPassesThroughItsThreePoints) {
    const CurveCase& c = GetParam();
    const RollOn::Curve curve = RollOn::solveCurve(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    ASSERT_EQ(curve.valid, c.valid);
    // Without a valid arc there are no points to compare; only the leading coefficient has to be
    // zero.
    if (!c.valid) {
        EXPECT_EQ(curve.a, 0.0f);
        return;
    }
    EXPECT_NEAR(curve.at(c.x1), c.y1, 1e-3f);
    EXPECT_NEAR(curve.at(c.x2), c.y2, 1e-3f);
    EXPECT_NEAR(curve.at(c.x3), c.y3, 1e-3f);
}

// The first case works out as y = -0.6x² + 3x, which gives 3.75 at x = 2.5 and 0 at x = 5. The
// throw from mid-jump starts at 1.5 and peaks at 5.25, again 3.75 above its start. Two points at x
// = 1 with different heights cannot lie on one parabola, so that case must be reported as invalid.
INSTANTIATE_TEST_SUITE_P(
    Points, RollOnCurveTest,
    ::testing::Values(CurveCase{"RightThrowFromTheMiddle", 0, 0, 2.5f, 3.75f, 5, 0, true},
                      CurveCase{"LeftThrowFromTheVerge", 12, 0, 7, 3.75f, 2, 0, true},
                      CurveCase{"ThrowFromMidJump", -3, 1.5f, -0.5f, 5.25f, 2, 1.5f, true},
                      CurveCase{"TwoPointsAtOneXHaveNoArc", 1, 0, 1, 3.75f, 6, 0, false}),
    case_names::ByCaseName{});

TEST(RollOnArc, ASymmetricThrowHasTheSteepnessOfItsSpeeds) {
    // A = −speedY / (25·speedX²): 0.15 / (25 · 0.01) = 0.6.
    const RollOn::Curve curve = RollOn::solveCurve(0, 0, 2.5f, 3.75f, 5, 0);
    // The points give the same figure: a rise of 3.75 over a half-width of 2.5 is -3.75 / 2.5² =
    // -0.6.
    EXPECT_NEAR(curve.a, -0.6f, 1e-4f);
}

struct ShadowCase {
    const char* name;
    friend void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }
    float y;
    float scale;
};

class RollOnShadowTest : public ::testing::TestWithParam<ShadowCase> {};

TEST_P(RollOnShadowTest, TheShadowShrinksWithHeight) {
    EXPECT_NEAR(RollOn::shadowScale(GetParam().y), GetParam().scale, 1e-5f);
}

// All four rows fit (2 - y) / 7. The scale is not clamped: above a height of 2 it turns negative,
// and at -8.5 it has grown to 10.5 / 7 = 1.5.
INSTANTIATE_TEST_SUITE_P(Heights, RollOnShadowTest,
                         ::testing::Values(ShadowCase{"OnTheRoad", 0, 2.0f / 7},
                                           ShadowCase{"TwoUp", 2, 0},
                                           ShadowCase{"AtTheTopOfTheArc", 3.75f, -1.75f / 7},
                                           ShadowCase{"SunkOutOfSight", -8.5f, 1.5f}),
                         case_names::ByCaseName{});

// ---- flights ----

struct FlightCase {
    const char* name;
    friend void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }
    GameType gameType;
    // 1 throws to the right and -1 to the left. It also serves as a sign in the landing checks.
    int direction;
    float side;         // landing point from the start
    float rollPerUnit;  // degrees of roll per unit sideways
    // The number of one-shot sounds expected from the vehicle's audio source during the flight.
    int blasts;
};

class RollOnFlightTest : public RollOnTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(RollOnFlightTest, AThrowLandsToTheSideRolledOverAndExplodes) {
    const FlightCase& c = GetParam();
    Opponent& opp = vehicle(c.gameType);
    race->setUp({.raceStatus = RaceStatus::Running});
    RollOn& roll = *opp.rollOn;
    auto* audio = opp.getComponent<eng::AudioSource>();
    ASSERT_NE(audio, nullptr);
    c.direction > 0 ? roll.rollRight() : roll.rollLeft();
    const Flight f = flyOut(roll);
    ASSERT_FALSE(roll.rollFlag) << "still flying after " << f.frames << " frames";
    const float landedX = opp.transform().position().x;
    // Lands on the first frame past the arc's end: at most one flight step beyond it.
    const float step = RollOn::FLIGHT_STEP_SHARE * c.side / (2 * RollOn::STEPS_TO_TOP);
    // From a start at 2, a throw of 5 aims at 7 or -3, and one of 10 at 12 or -8.
    EXPECT_NEAR(roll.x3, START_X + c.direction * c.side, 1e-4f);
    // Multiplying by the direction makes an overshoot positive for both sides, so one pair of
    // limits serves left and right throws.
    EXPECT_GE((landedX - roll.x3) * static_cast<float>(c.direction), 0.0f);
    EXPECT_LE((landedX - roll.x3) * static_cast<float>(c.direction), step + 1e-4f);
    EXPECT_NEAR(f.peak, 3.75f, 0.05f);
    EXPECT_TRUE(f.wasInAir);
    EXPECT_EQ(roll.isInAir, 0);
    // About 56 frames at 60 frames per second.
    EXPECT_NEAR(f.frames, 56, 3);
    // The roll is worked out from where the vehicle really landed, not from x3, because the
    // overshoot adds some roll too.
    const float rolled = c.rollPerUnit * (landedX - START_X);
    const eng::Quat expected = eng::quatFromEuler(eng::Vec3(0, 0, rolled));
    // A quaternion and its negative stand for the same rotation, so the absolute dot product must
    // be 1. Full turns drop out: -875 degrees, from 5 units at -175, compares as -155.
    EXPECT_NEAR(std::fabs(glm::dot(roll.body->transform.localRotation, expected)), 1, 1e-4f)
        << "rolled " << rolled << " degrees";
    EXPECT_TRUE(roll.exp);
    EXPECT_EQ(static_cast<int>(audio->oneShots().size()), c.blasts);
    EXPECT_EQ(opp.transform().position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    GameTypes, RollOnFlightTest,
    ::testing::Values(
        FlightCase{"LapRaceThrownRight", GameType::Rally, 1, 5, -175, 0},
        FlightCase{"KnockOutThrownLeft", GameType::KnockOut, -1, 5, -175, 0},
        FlightCase{"PoliceChaseThrownRight", GameType::HP, 1, 5, -175, 0},
        FlightCase{"PoliceChaseThrownLeft", GameType::HP, -1, 5, -175, 0},
        FlightCase{"SmashThrownRightWithTheBlast", GameType::SmashAndCrash, 1, 10, -100, 1},
        FlightCase{"SmashThrownLeftWithTheBlast", GameType::SmashAndCrash, -1, 10, -100, 1}),
    case_names::ByCaseName{});

TEST_F(RollOnTest, ASmashedCarIsPutAwayWhenItLands) {
    // An index equal to RACING_BIKE_VARIANTS picks the template that follows that many others,
    // used here as the car.
    Opponent& opp = vehicle(GameType::SmashAndCrash, content::RACING_BIKE_VARIANTS);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.rollOn->rollRight();
    flyOut(*opp.rollOn);
    // The visible parts are switched off, while the vehicle object itself stays and can still be
    // read.
    EXPECT_FALSE(opp.center->activeSelf());
    EXPECT_FALSE(opp.shadow->activeSelf());
}

TEST_F(RollOnTest, InTheSmashGameTheFlightAloneMovesTheCar) {
    Opponent& opp = vehicle(GameType::SmashAndCrash, content::RACING_BIKE_VARIANTS);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.rollOn->rollRight();
    const float z = opp.transform().position().z;
    // Its placement would put it 500 further up the road.
    opp.distance += 500;
    // Both distances are raised, so placement by either one would show up as a jump in z.
    opp.currDistance += 500;
    run(10);
    // Only the drift of the flight itself may remain, ten frames' worth of it.
    EXPECT_NEAR(opp.transform().position().z, z + 10 * RollOn::SMASH_DRIFT_PER_FRAME, 1e-3f);
}

TEST_F(RollOnTest, OutsideTheSmashGameAWreckStaysInView) {
    Opponent& opp = vehicle(GameType::HP);
    race->setUp({.raceStatus = RaceStatus::Running});
    opp.rollOn->rollLeft();
    flyOut(*opp.rollOn);
    EXPECT_TRUE(opp.center->activeSelf());
}

TEST_F(RollOnTest, ALandingHandsThePoliceTargetItsSpeedBackAndRestoresTheClock) {
    Opponent& wreck = vehicle(GameType::HP);
    Opponent& target = vehicle(GameType::HP);
    // The wreck and the target are different vehicles: the landing of one has to change the speed
    // of the other, which it finds through the race.
    race->targetOpponent = target.gameObject();
    target.speedBackUp = 1.2f;
    target.speed.z = 0.3f;
    // The clock starts at half speed and the target at 0.3, so the 1.0 and 1.2 checked below must
    // both come from the landing.
    eng::Time::timeScale = 0.5f;
    wreck.rollOn->rollRight();
    flyOut(*wreck.rollOn);
    EXPECT_EQ(eng::Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(target.speed.z, 1.2f);
}

TEST_F(RollOnTest, APauseHoldsAFlightInTheAir) {
    Opponent& opp = vehicle(GameType::Rally);
    opp.rollOn->rollRight();
    run(10);
    // A copy rather than a reference, so it keeps the position from before the pause.
    const eng::Vec3 held = opp.transform().position();
    race->pause();
    run(30);
    EXPECT_EQ(opp.transform().position().x, held.x);
    EXPECT_EQ(opp.transform().position().y, held.y);
    race->resume();
    const Flight f = flyOut(*opp.rollOn);
    // Ten frames before the pause plus those after it must make up one normal flight; the 30
    // paused frames count for nothing.
    EXPECT_NEAR(f.frames + 10, 56, 3);
}

TEST_F(RollOnTest, ASilencedFlightOptionMutesTheVehicle) {
    // The option is stored before the vehicle is created, and the second vehicle is built anew
    // after the change, so each volume reflects the setting in force when its vehicle started.
    eng::SavedStore::setInt(keys::OPTION4, OPTION4_SILENT_FLIGHT);
    Opponent& quiet = vehicle(GameType::SmashAndCrash);
    EXPECT_EQ(quiet.getComponent<eng::AudioSource>()->volume, 0.0f);
    eng::SavedStore::setInt(keys::OPTION4, 1);
    Opponent& loud = vehicle(GameType::SmashAndCrash);
    EXPECT_EQ(loud.getComponent<eng::AudioSource>()->volume, 1.0f);
}

}  // namespace
}  // namespace tr::testing
