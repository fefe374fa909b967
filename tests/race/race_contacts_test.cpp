// Contacts in the race scene itself: the road's borders crash the bike, and a restart clears
// the crash flags that outlive the scene.
#include <gtest/gtest.h>

#include "race_fixture.h"

namespace tr::test {
namespace {

class RaceContacts : public RaceScene {
  protected:
    // Puts the bike against the right-hand border for a frame.
    void rideIntoTheRightBorder() {
        eng::Vec3 p = bike().transform().position();
        p.x = BORDER_CONTACT_X;
        bike().transform().setPosition(p);
        frames(1);
    }
    // The borders stand at x = ±23; the bike's box reaches 0.4 to each side.
    static constexpr float BORDER_CONTACT_X = 22.8f;
};

TEST_F(RaceContacts, TheRoadBorderCrashesTheBike) {
    loadRace(GAME_TYPE_RALLY, 1);
    frames(10);
    ASSERT_EQ(Player::sideHitFlag, 0);
    rideIntoTheRightBorder();
    EXPECT_EQ(Player::sideHitFlag, 1);
    EXPECT_GE(lineIndex("RightSide"), 0);
}

TEST_F(RaceContacts, ARestartDuringTheRecoveryStartsTheNextRaceWithTheBikeFree) {
    loadRace(GAME_TYPE_RALLY, 1);
    frames(10);
    rideIntoTheRightBorder();
    ASSERT_EQ(Player::sideHitFlag, 1);
    // Continued: the bike recentres and waits out its recovery, when the race restarts.
    Player::sideHitFlag = 2;
    frames(1);
    ASSERT_EQ(Player::sideHitFlag, 3);
    eng::Scenes::reload();
    frames(2);
    EXPECT_EQ(Player::sideHitFlag, 0) << "steering would stay frozen";
    EXPECT_EQ(Player::opponentHitFlag, 0);
    // The new bike crashes afresh, so the flag is its own again.
    rideIntoTheRightBorder();
    EXPECT_EQ(Player::sideHitFlag, 1);
}

}  // namespace
}  // namespace tr::test
