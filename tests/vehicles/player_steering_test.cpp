// The bike's jump arc and steering.
#include <gtest/gtest.h>

#include <climits>

#include "progress/bike_catalog.h"
#include "race_fixture.h"

namespace tr::testing {
namespace {

// The tests steer or jump a single Rally bike and compare its position and rotation after a
// counted number of frames. ridingBike() spawns it standing still and without nitro, so tests that
// need motion set the speed and hold the throttle themselves.
class PlayerSteeringTest : public RaceFixture {
  protected:
    Player& ridingBike() {
        setGameType(GameType::Rally);
        Player& bike = spawnBike();
        race->setUp({.raceStatus = RaceStatus::Running, .nitro = 0});
        return bike;
    }
};

// The figures fit a climb of 0.40 on the first frame that shrinks by 0.01 per frame: 0.40 + 0.39 +
// ... + 0.01 = 8.2 after 40 frames, one level frame, then 40 frames down.
TEST_F(PlayerSteeringTest, AJumpRisesFortyFramesToEightPointTwoAndLandsAfterEightyOne) {
    Player& bike = ridingBike();
    bike.jump();
    float previous = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        run(1);
        const float y = bike.transform().position().y;
        EXPECT_GT(y, previous) << "frame " << frame;
        previous = y;
    }
    EXPECT_NEAR(previous, 8.2f, 1e-3);
    run(40);
    EXPECT_GT(bike.transform().position().y, 0) << "still in the air after 80 frames";
    run(1);
    EXPECT_EQ(bike.transform().position().y, 0.0f);
    EXPECT_EQ(bike.yVel, 0.0f);
}

TEST_F(PlayerSteeringTest, JumpingInMidAirDoesNothing) {
    Player& bike = ridingBike();
    bike.jump();
    run(10);
    const float yVel = bike.yVel;
    bike.jump();
    // No frame runs in between, so a difference could only come from the second jump() call.
    EXPECT_EQ(bike.yVel, yVel);
}

TEST_F(PlayerSteeringTest, ACrashedBikeHangsAtItsJumpHeight) {
    Player& bike = ridingBike();
    bike.jump();
    run(10);
    const float y = bike.transform().position().y;
    Player::sideHitFlag = SideHit::Right;
    run(10);
    EXPECT_EQ(bike.transform().position().y, y);
}

TEST_F(PlayerSteeringTest, TheJumpPlaysTheRidersJumpClip) {
    eng::GameObject& rider = eng::createObject("Rider");
    auto& anim = rider.addComponent<eng::Animation>();
    // With automatic play off, only jump() can have started the clip.
    anim.playAutomatically = false;
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = "JUMP";
    anim.addClip(clip);
    rider.addComponent<AnimationHandling>();
    Player& bike = ridingBike();
    bike.jump();
    EXPECT_TRUE(anim.isPlaying("JUMP"));
}

TEST_F(PlayerSteeringTest, SteeringMovesTheBikeTowardTheInputSide) {
    Player& bike = ridingBike();
    bike.speed.z = bike.maxSpeed;
    race->holdThrottle(1);
    race->steer(1);
    run(30);
    EXPECT_GT(bike.transform().position().x, 1);
    EXPECT_FLOAT_EQ(bike.rotY, 5);  // 1 × 5 × 2.0, halved under tilt steering
    // By the same sum as above, -2 × 5 × 2.0 halved gives -10; the longer run lets the bike cross
    // back over the middle.
    race->steer(-2);
    run(60);
    EXPECT_LT(bike.transform().position().x, 0);
    EXPECT_FLOAT_EQ(bike.rotY, -10);
}

// The saved rating that once threw the bike a million units sideways steers like the top one.
TEST_F(PlayerSteeringTest, AHugeSavedHandlingRatingSteersNoFurtherThanTheTopRating) {
    float x[2] = {0, 0};
    const int ratings[2] = {INT_MAX, MAX_STAT_RATING};
    for (int i = 0; i < 2; ++i) {
        // Saved before the spawn, which is when the rating is read.
        eng::SavedStore::setInt("HandlingPercent1", ratings[i]);
        Player& bike = ridingBike();
        bike.speed.z = bike.maxSpeed;
        race->holdThrottle(1);
        race->steer(1);
        run(1);
        x[i] = bike.transform().position().x;
        // The first bike is removed, and a frame run, before the second one is spawned, so each is
        // measured alone.
        bike.gameObject().destroy();
        run(1);
    }
    EXPECT_FLOAT_EQ(x[0], x[1]);
    EXPECT_LT(x[0], 1.0f) << "a frame of full steering at top speed moves under a unit";
}

TEST_F(PlayerSteeringTest, AStandingBikeDoesNotSlideSideways) {
    Player& bike = ridingBike();
    race->steer(1);
    run(30);
    // Sideways movement depends on forward speed, which stays 0 here because no throttle is held.
    EXPECT_EQ(bike.transform().position().x, 0.0f);
}

}  // namespace
}  // namespace tr::testing
