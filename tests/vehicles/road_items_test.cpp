// The smaller road items: the smash game's blades, the bend boards' removal, the police light,
// the spinners and the overhead camera.
#include <gtest/gtest.h>

#include <string>

#include "../case_names.h"
#include "platform/physics.h"
#include "race/sign_board.h"
#include "race_fixture.h"
#include "vehicles/blades.h"
#include "vehicles/mipmap_camera.h"
#include "vehicles/opponent.h"
#include "vehicles/roll_on.h"
#include "vehicles/rotate_continuous_by.h"
#include "vehicles/siren.h"

namespace tr::testing {
namespace {

// Every case table here names its cases by their `name`.
template <class Case>
std::string caseName(const Case& c) {
    return c.name;
}

// Sets up the smash-game collisions. The bike's body box is 0.8 wide and the blades' trigger 3
// wide, so a car placed 1.2 to either side is reached by the blades but not by the body.
class RoadItems : public RaceFixture {
  protected:
    // A smash-game bike with blades one unit to its right.
    Player& bladedBike() {
        // The game type is set before the bike is spawned, so that it starts up in this mode.
        setGameType(GameType::SmashAndCrash);
        return spawnBike([](Player& bike, eng::GameObject& root) {
            root.addComponent<eng::BoxCollider>().size = eng::Vec3(0.8f, 1.6f, 2.2f);
            eng::GameObject& blades = eng::createObject("Blades", &root);
            auto& box = blades.addComponent<eng::BoxCollider>();
            // The box is given no offset, so it reaches 1.5 to each side of the bike.
            box.size = eng::Vec3(3, 1, 0.6f);
            box.isTrigger = true;
            blades.addComponent<Blades>();
            bike.blades = blades;
        });
    }

    Opponent& carAt(float x, float health) {
        eng::GameObject& obj = eng::createObject("Car");
        obj.transform.localPosition = eng::Vec3(x, 0, 0);
        auto& car = obj.addComponent<Opponent>();
        // With the Opponent component disabled the car does not drive off, and x stays where the
        // test put it. Its health can still be changed by others.
        car.enabled = false;
        car.health = health;
        obj.addComponent<eng::BoxCollider>().size = eng::Vec3(0.5f, 1.5f, 0.5f);
        obj.addComponent<RollOn>();
        return car;
    }
};

TEST_F(RoadItems, ABladeTouchSmashesACarOfAHundredAndThrowsItAwayFromTheBike) {
    bladedBike();
    Opponent& car = carAt(1.2f, Opponent::FULL_HEALTH);
    // One frame is enough for contact: the car's near edge is at 1.2 - 0.25 = 0.95, inside the
    // blades' reach of 1.5.
    run(1);
    EXPECT_EQ(car.health, 0);
    EXPECT_EQ(race->totalDestroyed, 1);
    EXPECT_FALSE(car.getComponent<eng::BoxCollider>()->enabled);
    EXPECT_GT(car.getComponent<RollOn>()->speedX, 0) << "the bike is left of the car";
}

TEST_F(RoadItems, ATougherCarSurvivesOneBladeTouch) {
    bladedBike();
    Opponent& car = carAt(-1.2f, 150);
    run(1);
    // 150 - 100 = 50: the touch costs one hundred, and is charged once in the frame.
    EXPECT_EQ(car.health, 50);
    EXPECT_EQ(race->totalDestroyed, 0);
    EXPECT_TRUE(car.getComponent<eng::BoxCollider>()->enabled);
}

TEST_F(RoadItems, BladesDealNoDamageOnceTheBikeIsBusted) {
    Player& bike = bladedBike();
    // Must be set before the first frame, since the car already overlaps the blades when physics
    // first runs.
    bike.isKnockedOut = 1;
    Opponent& car = carAt(1.2f, Opponent::FULL_HEALTH);
    run(1);
    EXPECT_EQ(car.health, Opponent::FULL_HEALTH);
}

// ---- bend boards ----

struct BoardCase {
    std::string name;
    friend void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }
    float startZ;
    bool removed;
    // Compared only if the board survives; the removed cases carry 0 as a filler.
    float zAfter;
};

class SignBoardRemoval : public RoadItems, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SignBoardRemoval, ScrollsByTheBikesSpeedUntilFiftyBehind) {
    const BoardCase& c = GetParam();
    Player& bike = spawnBike();
    bike.speed.z = 2;
    eng::GameObject& boards = eng::createObject("SignBoards");
    eng::GameObject& board = eng::createObject("Board", &boards);
    board.transform.localPosition = eng::Vec3(10, 0, c.startZ);
    board.addComponent<SignBoard>();
    // The Ref turns empty when the object is destroyed, which lets the test detect removal without
    // touching the board itself.
    eng::Ref<eng::GameObject> ref(board);
    run(1);
    // A fatal check, because going on after a mismatch would read the position of a destroyed
    // board.
    ASSERT_EQ(!ref, c.removed);
    if (!c.removed) {
        EXPECT_FLOAT_EQ(board.transform.localPosition.z, c.zAfter);
    }
}

// The limit is tested before the move and includes -50. A board at -49 passes the test and then
// scrolls 2 to -51, while one that starts the frame at -50 is removed.
INSTANTIATE_TEST_SUITE_P(Items, SignBoardRemoval,
                         ::testing::Values(BoardCase{"AheadMoves", 30, false, 28},
                                           BoardCase{"At49BehindMovesOnceMore", -49, false, -51},
                                           BoardCase{"At50BehindIsRemoved", -50, true, 0},
                                           BoardCase{"FartherBehindIsRemoved", -51, true, 0}),
                         case_names::ByCaseName());

TEST_F(RoadItems, ABendBoardStandsStillWhileTheRaceIsPaused) {
    Player& bike = spawnBike();
    bike.speed.z = 2;
    eng::GameObject& board = eng::createObject("Board");
    board.transform.localPosition.z = 20;
    board.addComponent<SignBoard>();
    // Without the pause, three frames at speed 2 would bring the board from 20 to 14.
    race->pause();
    run(3);
    EXPECT_EQ(board.transform.localPosition.z, 20);
}

// ---- light and spinners ----

TEST_F(RoadItems, ThePoliceLightDimsToGreyThenBrightensToWhiteAgain) {
    eng::GameObject& bar = eng::createObject("Siren");
    auto& renderer = bar.addComponent<eng::MeshRenderer>();
    renderer.material = eng::makeMaterial("siren", eng::Color::white());
    auto& siren = bar.addComponent<Siren>();
    run(1);
    EXPECT_EQ(siren.fadeDirection, Siren::DIMMING);
    EXPECT_LT(renderer.material->color.r, 1);
    // Both loops share this counter, so the second limit of 1200 includes the frames spent
    // dimming. The limits turn a light that fails to change direction into a failed check instead
    // of an endless loop.
    int frames = 0;
    while (siren.fadeDirection == Siren::DIMMING && frames++ < 600) run(1);
    EXPECT_EQ(siren.fadeDirection, Siren::BRIGHTENING);
    // The turn comes on the first frame at or under DIM_TURN_RED, so red may overshoot that mark,
    // but not fall below DIM_CHANNEL.
    EXPECT_LE(renderer.material->color.r, Siren::DIM_TURN_RED);
    EXPECT_GE(renderer.material->color.r, Siren::DIM_CHANNEL);
    while (siren.fadeDirection == Siren::BRIGHTENING && frames++ < 1200) run(1);
    EXPECT_EQ(siren.fadeDirection, Siren::DIMMING);
    EXPECT_GE(renderer.material->color.r, Siren::BRIGHT_TURN_RED);
}

TEST_F(RoadItems, ASpinnerTurnsWithTheBikesSpeedAboutTheVerticalAxis) {
    Player& bike = spawnBike();
    bike.speed.z = 2;
    eng::GameObject& coin = eng::createObject("Coin");
    auto& spin = coin.addComponent<RotateContinuousBy>();
    // A setting that must have no effect on the speed of turning. The expected angle is 3 frames ×
    // 2 × 7 = 42 degrees, small enough to read back from Euler angles without wrapping.
    spin.rotation = eng::Vec3(0, 90, 0);
    run(3);
    // 2 × 7 degrees a frame, not the configured 90.
    EXPECT_NEAR(coin.transform.localEulerAngles().y, 3 * 2 * RotateContinuousBy::DEGREES_PER_SPEED,
                0.01);
}

TEST_F(RoadItems, TheOverheadCameraFollowsInXAndZAndKeepsItsHeight) {
    eng::GameObject& target = eng::createObject("Bike");
    eng::GameObject& cam = eng::createObject("MapCamera");
    cam.transform.localPosition = eng::Vec3(0, 80, 0);
    cam.addComponent<mipmapcamera>().player = target;
    // The target moves on all three axes, so the camera must take over 4 and -7 while ignoring the
    // height of 1.
    target.transform.localPosition = eng::Vec3(4, 1, -7);
    run(1);
    EXPECT_EQ(cam.transform.position(), eng::Vec3(4, 80, -7));
}

}  // namespace
}  // namespace tr::testing
