// Contacts in the race scene itself: the road's borders crash the bike, and a restart clears
// the crash flags that outlive the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../case_names.h"
#include "platform/input.h"
#include "race/road_units.h"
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
    loadRace(GameType::Rally, 1);
    frames(10);
    ASSERT_EQ(Player::sideHitFlag, SideHit::None);
    rideIntoTheRightBorder();
    EXPECT_EQ(Player::sideHitFlag, SideHit::Right);
    EXPECT_GE(lineIndex("RightSide"), 0);
}

TEST_F(RaceContacts, ARestartDuringTheRecoveryStartsTheNextRaceWithTheBikeFree) {
    loadRace(GameType::Rally, 1);
    frames(10);
    rideIntoTheRightBorder();
    ASSERT_EQ(Player::sideHitFlag, SideHit::Right);
    // Continued: the bike recentres and waits out its recovery, when the race restarts.
    Player::sideHitFlag = SideHit::ContinuedRight;
    frames(1);
    ASSERT_EQ(Player::sideHitFlag, SideHit::Recovering);
    eng::Scenes::reload();
    frames(2);
    EXPECT_EQ(Player::sideHitFlag, SideHit::None) << "steering would stay frozen";
    EXPECT_EQ(Player::opponentHitFlag, OpponentHit::None);
    // The new bike crashes afresh, so the flag is its own again.
    rideIntoTheRightBorder();
    EXPECT_EQ(Player::sideHitFlag, SideHit::Right);
}

// ---- leaving the road ----

// How a bike gets past a rail: a frame long enough to carry it further than the rail is
// thick, or a jump over it while steering outward.
enum class Way { LongFrame, Jump };

struct RailCase {
    Way way;
    int side;  // 1 right, -1 left
};

std::string caseName(const RailCase& c) {
    return std::string(c.way == Way::LongFrame ? "ALongFrame" : "AJump") +
           (c.side > 0 ? "ToTheRight" : "ToTheLeft");
}
void PrintTo(const RailCase& c, std::ostream* os) {
    *os << caseName(c);
}

class LeavingTheRoad : public RaceContacts, public ::testing::WithParamInterface<RailCase> {
  protected:
    void steerOutward(int side) {
        std::string error;
        auto script = std::make_shared<eng::InputScript>();
        ASSERT_TRUE(script->parse("1 press " + std::string(side > 0 ? "Right" : "Left"), error))
            << error;
        engine.setInputScript(script);
    }
    float x() { return bike().transform().position().x; }
    float limit() { return Player::railLimit(bike().colliderSize().x); }
    // Beyond this the bike's box is wholly past the rail.
    static constexpr float PAST_THE_RAIL = ROAD_RAIL_X + ROAD_RAIL_THICKNESS;
    static constexpr int JUMP_FRAMES = 90;
};

TEST_P(LeavingTheRoad, TheBikeIsHeldAtTheRailAndCrashesIntoIt) {
    const int side = GetParam().side;
    loadRace(GameType::Rally, 1);
    frames(10);
    ASSERT_EQ(Player::sideHitFlag, SideHit::None);
    if (GetParam().way == Way::LongFrame) {
        eng::Vec3 p = bike().transform().position();
        p.x = side * PAST_THE_RAIL;
        bike().transform().setPosition(p);
        frames(1);
    } else {
        race().setUp({.raceStatus = RaceStatus::Running});
        bike().speed.z = bike().maxSpeed;
        eng::Vec3 p = bike().transform().position();
        p.x = side * (ROAD_RAIL_X - 3);
        bike().transform().setPosition(p);
        bike().jump();
        steerOutward(side);
        for (int i = 0; i < JUMP_FRAMES && Player::sideHitFlag == SideHit::None; ++i) {
            frames(1);
            ASSERT_LE(std::fabs(x()), limit() + 1e-4f) << "past the rail in frame " << i;
        }
    }
    EXPECT_LE(std::fabs(x()), limit() + 1e-4f);
    EXPECT_EQ(Player::sideHitFlag, side > 0 ? SideHit::Right : SideHit::Left)
        << "off the road and still racing";
}

INSTANTIATE_TEST_SUITE_P(Rails, LeavingTheRoad,
                         ::testing::Values(RailCase{Way::LongFrame, 1},
                                           RailCase{Way::LongFrame, -1}, RailCase{Way::Jump, 1},
                                           RailCase{Way::Jump, -1}),
                         case_names::ByCaseName());

}  // namespace
}  // namespace tr::test
