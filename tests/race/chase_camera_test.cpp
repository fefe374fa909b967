// The chase camera through a jump: it rises by only part of the jump, so the bike lifts on the
// screen and the jump reads, and it is back at its height once the bike lands.
#include <gtest/gtest.h>

#include "race_fixture.h"

namespace tr::test {
namespace {

class ChaseCamera : public RaceScene {
  protected:
    float cameraY() { return race().transform().position().y; }
    float bikeY() { return bike().transform().position().y; }
    // A jump peaks 40 frames after take-off and lands 41 frames later.
    static constexpr int TO_THE_PEAK = 40;
    static constexpr int TO_THE_LANDING = 45;
    // The bike climbs at least this far above its camera at the peak (it rises 8.2).
    static constexpr float LIFT_ON_SCREEN = 2;
};

TEST_F(ChaseCamera, AJumpLiftsTheBikeAboveTheCameraAndTheCameraComesBackDown) {
    loadRace(GameType::Rally, 1);
    frames(10);
    race().raceStatus = RaceStatus::Running;
    const float restGap = cameraY() - bikeY();
    bike().jump();
    frames(TO_THE_PEAK);
    ASSERT_GT(bikeY(), 8);
    EXPECT_LT(cameraY() - bikeY(), restGap - LIFT_ON_SCREEN) << "the camera rose with the bike";
    EXPECT_GT(cameraY(), restGap) << "the camera does not follow the jump at all";
    frames(TO_THE_LANDING);
    ASSERT_EQ(bikeY(), 0);
    EXPECT_FLOAT_EQ(cameraY() - bikeY(), restGap);
}

}  // namespace
}  // namespace tr::test
