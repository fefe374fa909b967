// Road streaming, the lap arch, the bends of the endless road and their warning boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../case_names.h"
#include "../support/scripted_pointer.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "race/map_manager.h"
#include "race/road_units.h"
#include "race/theme_holder.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

// A race whose countdown is still running: the manager's steps are driven by hand.
class RaceSteps : public RaceScene {
  protected:
    void SetUp() override {
        RaceScene::SetUp();
        loadRace(GameType::Rally, 1);
        frames(2);
        ASSERT_EQ(race().raceStatus, RaceStatus::Waiting);
    }
    float blockLength() const { return GamePlay::agent->road1_Collider->bounds().size().z; }
    std::vector<eng::GameObject*> chain() {
        return {race().road_111.get(), race().road_222.get(), race().road_333.get()};
    }
    int boardCount() { return race().signBoardsParent->childCount(); }
    std::vector<eng::GameObject*> boards() { return race().signBoardsParent->children(); }
};

// A second here is 60 calls. The arch moves by the full speed, 2 * 60 = 120, the road by 0.85 of
// it, 2 * 0.85 * 60 = 102.
TEST_F(RaceSteps, AtSpeedTwoTheArchComes120AndTheRoad102UnitsCloserPerSecond) {
    bike().speed.z = 2;
    race().lapArch->transform.setPositionZ(500);
    const float arch = race().lapArch->transform.position().z;
    const float road = race().road_222->transform.position().z;
    for (int i = 0; i < 60; ++i) race().moveRoads();
    EXPECT_NEAR(race().lapArch->transform.position().z, arch - 120, 1e-3f);
    EXPECT_NEAR(race().road_222->transform.position().z, road - 102, 1e-3f);
}

TEST_F(RaceSteps, ThreeBlocksStayChainedAndTemplatesComeInListOrder) {
    const auto& templates = ThemeHolder::agent->roadTemplates;
    const int n = static_cast<int>(templates.size());
    ASSERT_GE(n, 3);
    const float b = blockLength();
    // Each call moves the blocks 5 * 0.85 = 4.25 units, which is also how far the rearmost may
    // overshoot the recycling line.
    bike().speed.z = 5;
    std::vector<std::string> laid;
    eng::GameObject* last = race().road_333.get();
    for (int step = 0; step < 3000; ++step) {
        race().moveRoads();
        auto blocks = chain();
        for (auto* blk : blocks) {
            ASSERT_NE(blk, nullptr);
            EXPECT_FALSE(blk->pendingDestroy());
        }
        std::sort(blocks.begin(), blocks.end(), [](auto* x, auto* y) {
            return x->transform.position().z < y->transform.position().z;
        });
        // Neighbours overlap by 0.3, so their positions differ by the block length less 0.3.
        for (int i = 1; i < 3; ++i)
            ASSERT_NEAR(blocks[i]->transform.position().z - blocks[i - 1]->transform.position().z,
                        b - 0.3f, 1e-2f)
                << "step " << step;
        // No block lingers past the recycling line, and the road ahead never runs out.
        ASSERT_GE(blocks[0]->transform.position().z, -(b * 0.5f + 200) - 5 * 0.85f - 1e-3f);
        ASSERT_GT(blocks[2]->transform.position().z + b, b * 0.5f);
        // A different block at the far end means one has just been replaced; its name tells which
        // template it came from.
        if (blocks[2] != last) {
            last = blocks[2];
            laid.push_back(last->name);
        }
    }
    // Two full rounds, so the wrap from the last template back to the first is exercised too.
    ASSERT_GE(laid.size(), 2u * n);
    // The first two blocks took templates 0 and 1 and the third the last one; replacements
    // go on from template 2 round the list.
    for (size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(laid[i], templates[(i + 2) % n].name()) << i;
}

// Riding backwards far past the start, the road is laid behind the bike as it is ahead: the
// chain stays three blocks long and unbroken, some block is always under the bike, and going
// forward again carries on where the chain stands.
TEST_F(RaceSteps, TheRoadFollowsTheBikeBackwardsAndForwardAgain) {
    const auto& templates = ThemeHolder::agent->roadTemplates;
    const int n = static_cast<int>(templates.size());
    const float b = blockLength();
    // The chain from the rear block to the front one, after checking it.
    auto checkChain = [&](int step) {
        auto blocks = chain();
        for (auto* blk : blocks) EXPECT_NE(blk, nullptr);
        std::sort(blocks.begin(), blocks.end(), [](auto* x, auto* y) {
            return x->transform.position().z < y->transform.position().z;
        });
        for (int i = 1; i < 3; ++i)
            EXPECT_NEAR(blocks[i]->transform.position().z - blocks[i - 1]->transform.position().z,
                        b - 0.3f, 1e-2f)
                << "step " << step;
        EXPECT_LT(blocks[0]->transform.position().z - b * 0.5f, 0) << "road behind, step " << step;
        EXPECT_GT(blocks[2]->transform.position().z + b * 0.5f, 0) << "road ahead, step " << step;
        return blocks;
    };
    bike().speed.z = 5;
    for (int step = 0; step < 2000 && !HasFailure(); ++step) {
        race().moveRoads();
        checkChain(step);
    }
    // Back past the start and as far again: the blocks laid behind come in reverse list order.
    bike().speed.z = -5;
    std::vector<int> behind;
    eng::GameObject* rear = nullptr;
    for (int step = 0; step < 5000 && !HasFailure(); ++step) {
        race().moveRoads();
        const auto blocks = checkChain(step);
        if (blocks[0] == rear) continue;
        rear = blocks[0];
        for (int i = 0; i < n; ++i)
            if (rear->name == templates[static_cast<size_t>(i)].name()) behind.push_back(i);
    }
    ASSERT_GE(behind.size(), 3u);
    for (size_t i = 2; i < behind.size(); ++i)
        EXPECT_EQ(behind[i], (behind[i - 1] - 1 + n) % n) << i;
    bike().speed.z = 5;
    for (int step = 0; step < 2000 && !HasFailure(); ++step) {
        race().moveRoads();
        checkChain(step);
    }
}

TEST_F(RaceSteps, LapArchJumpsALapAheadAndDressesForTheLastLap) {
    const int lap = race().lapLength;
    ASSERT_TRUE(race().startArch->activeSelf());
    ASSERT_FALSE(race().finishArch->activeSelf());
    bike().distance = 10;
    bike().speed.z = 55;  // 45 → -10 in one step
    race().moveRoads();
    // The arch lands at the lap end less the distance ridden, lap - 10, and the lap end then moves
    // on to 2 * lap.
    EXPECT_NEAR(race().lapArch->transform.position().z, static_cast<float>(lap) - 10, 1e-3f);
    EXPECT_EQ(race().nextLapEnd, 2 * lap);
    EXPECT_EQ(race().targetLap, 1);
    EXPECT_TRUE(race().startArch->activeSelf());
    // On the last lap the next pass shows the finish.
    bike().lap = race().totalLaps;
    // With the lap end now at 2 * lap, a distance of lap + 10 again leaves lap - 10 for the arch.
    bike().distance = static_cast<float>(lap) + 10;
    race().lapArch->transform.setPositionZ(-9);
    bike().speed.z = 1;
    race().moveRoads();
    EXPECT_NEAR(race().lapArch->transform.position().z, static_cast<float>(lap) - 10, 1e-3f);
    EXPECT_EQ(race().targetLap, 2);
    EXPECT_FALSE(race().startArch->activeSelf());
    EXPECT_TRUE(race().finishArch->activeSelf());
}

// ---- sign boards ----

struct BoardCase {
    float span;
    // One board plus a pair for each full 50 units of span fits the table: 49 gives 1, 50 gives 3,
    // and 220 holds four full fifties, so 2 * 4 + 1 = 9.
    int boards;
};

std::string caseName(const BoardCase& c) {
    return "BendOf" + case_names::number(c.span);
}
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << caseName(c);
}

class SignBoards : public RaceSteps, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SignBoards, CountFollowsTheBendLength) {
    const int before = boardCount();
    bike().distance = 0;
    race().setUp(
        {.bendStartDistance = 300, .bendEndDistance = 300 + GetParam().span, .bendAngle = -30});
    race().setBend();
    EXPECT_EQ(boardCount() - before, GetParam().boards);
}

INSTANTIATE_TEST_SUITE_P(Spans, SignBoards,
                         ::testing::Values(BoardCase{10, 1}, BoardCase{49, 1}, BoardCase{50, 3},
                                           BoardCase{100, 5}, BoardCase{220, 9}),
                         case_names::ByCaseName());

TEST_F(RaceSteps, BoardsStandOnTheOuterSideAndFaceThePlayer) {
    for (auto* b : boards()) eng::destroy(b);
    frames(1);
    bike().distance = 0;
    // Turns bend to +1, boards right of the road.
    race().setUp({.bendStartDistance = 400, .bendEndDistance = 500, .bendAngle = -30});
    race().setBend();
    EXPECT_EQ(race().bend, 1);
    EXPECT_FLOAT_EQ(race().bendVertical, 1);
    EXPECT_FLOAT_EQ(race().bendHorizontal, 0.01f);
    std::vector<float> zs;
    for (auto* b : boards()) {
        if (b->pendingDestroy()) continue;
        EXPECT_FLOAT_EQ(b->transform.position().x, SIGN_BOARD_X);
        EXPECT_NEAR(b->transform.eulerAngles().y, 180, 1e-2f);
        zs.push_back(b->transform.position().z);
    }
    std::sort(zs.begin(), zs.end());
    // Centre (s + 100 + e) / 2 = 500, spacing (e + 100 - s) / (100 / 25) = 50.
    EXPECT_EQ(zs, (std::vector<float>{400, 450, 500, 550, 600}));

    race().setUp({.bendAngle = 30});  // bend -1, boards left, not turned
    race().setBend();
    EXPECT_EQ(race().bend, -1);
    const auto all = boards();
    eng::GameObject* newest = all.back();
    EXPECT_FLOAT_EQ(newest->transform.position().x, -SIGN_BOARD_X);
    EXPECT_NEAR(newest->transform.eulerAngles().y, 0, 1e-2f);
}

TEST_F(RaceSteps, StraightChordKeepsTheDirectionAndPutsBoardsBesideTheRoad) {
    race().setUp({.bendAngle = -30});
    race().setBend();
    race().setUp({.bendAngle = 0});
    race().setBend();
    EXPECT_EQ(race().bend, 1);
    EXPECT_FLOAT_EQ(boards().back()->transform.position().x, SIGN_BOARD_X);
}

// ---- the bend steps ----

TEST_F(RaceSteps, BendIsPendingThenRunsFromStartToEndThenTheNextLoads) {
    auto& controller = *race().controller;
    bike().distance = 0;
    // Left-hand: bend -1.
    race().setUp({.bendStartDistance = 100, .bendEndDistance = 200, .bendAngle = 40});
    race().setBend();
    bike().speed.z = 2;
    bike().distance = 50;
    race().manageBends();
    EXPECT_FLOAT_EQ(controller.bendBias, 50);
    EXPECT_EQ(race().bend, -1);
    bike().distance = 101;
    race().manageBends();
    EXPECT_EQ(race().bend, 0);
    EXPECT_FLOAT_EQ(controller.bendVertical, -1);
    bike().distance = 150;
    race().manageBends();
    EXPECT_FLOAT_EQ(controller.bendVertical, -0.5f);
    const float sky = race().skyMaterial->mainTextureOffset.x;
    bike().distance = 201;
    race().manageBends();
    EXPECT_LT(race().skyMaterial->mainTextureOffset.x, sky);
    // Past the end: the route map's next bend is loaded and drawn from its start.
    EXPECT_GT(race().bendStartDistance, 200);
    EXPECT_FLOAT_EQ(std::abs(controller.bendVertical), 1);
    EXPECT_FLOAT_EQ(controller.bendBias, race().bendStartDistance - 201);
}

// Level 1's first bend as a new player rides it, throttle held from the start: riding
// straight on, the bend carries the bike off the road on its outside; steering with the
// bend, held or in taps, even a second late, keeps it on the road; steering against the
// bend takes it off sooner than riding straight.
enum class Steer { None, With, Against };

struct FirstBendCase {
    const char* name;
    friend void PrintTo(const FirstBendCase& c, std::ostream* os) { *os << c.name; }
    Steer steer;
    int reactionFrames;  // after the bend starts
    int holdFrames;      // of every 30, the key is held this many
    bool crashes;
};

const FirstBendCase FIRST_BENDS[] = {
    {"RidingStraightOnLeavesOnTheOutside", Steer::None, 0, 0, true},
    {"SteeringWithTheBendHoldsTheRoad", Steer::With, 30, 30, false},
    {"TapsWithTheBendASecondLateHoldTheRoad", Steer::With, 90, 15, false},
    {"SteeringAgainstTheBendLeavesTheRoad", Steer::Against, 30, 30, true},
};

std::string caseName(const FirstBendCase& c) {
    return c.name;
}

class FirstBend : public RaceScene, public ::testing::WithParamInterface<FirstBendCase> {};

TEST_P(FirstBend, AsANewPlayerRidesIt) {
    const FirstBendCase& c = GetParam();
    loadRace(GameType::Rally, 1);
    test_support::playFromNextFrame(engine, "1 press Up\n");
    for (int i = 0; i < 60 * 10 && race().raceStatus != RaceStatus::Running; ++i) frames(1);
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    const float start = race().bendStartDistance;
    const float end = race().bendEndDistance;
    ASSERT_GT(start, bike().distance);
    for (int i = 0; i < 60 * 30 && bike().distance < start; ++i) frames(1);
    ASSERT_GE(bike().distance, start);
    const float direction = race().bendVertical;  // below 0: a left-hand bend
    ASSERT_NE(direction, 0);
    std::string script = "1 press Up\n";
    if (c.steer != Steer::None) {
        const bool left = (direction < 0) == (c.steer == Steer::With);
        const std::string key = left ? "Left" : "Right";
        for (int f = c.reactionFrames; f < (end - start); f += 30) {
            script += std::to_string(f) + " press " + key + "\n";
            if (c.holdFrames < 30)
                script += std::to_string(f + c.holdFrames) + " release " + key + "\n";
        }
    }
    test_support::playFromNextFrame(engine, script);
    for (int i = 0; i < 60 * 10 && bike().distance < end && Player::sideHitFlag == SideHit::None;
         ++i)
        frames(1);
    EXPECT_EQ(Player::sideHitFlag != SideHit::None, c.crashes);
    if (c.steer == Steer::None) {
        // The outside of a left-hand bend is the right.
        EXPECT_EQ(Player::sideHitFlag, direction < 0 ? SideHit::Right : SideHit::Left);
    }
}

INSTANTIATE_TEST_SUITE_P(Riders, FirstBend, ::testing::ValuesIn(FIRST_BENDS),
                         case_names::ByCaseName());

TEST_F(RaceSteps, BendWithoutLengthCountsAsPassed) {
    bike().distance = 0;
    race().setUp({.bendStartDistance = 100, .bendEndDistance = 100, .bendAngle = -20});
    race().setBend();
    bike().speed.z = 2;
    bike().distance = 100;
    race().manageBends();  // consumes the pending bend
    race().manageBends();  // E - S = 0: passed, not NaN
    EXPECT_TRUE(std::isfinite(race().bendVertical));
    EXPECT_GT(race().bendStartDistance, 100);
}

TEST_F(RaceSteps, WithoutBendControllerTheBendIsKeptInTheRaceManager) {
    eng::WorldBendController& c = *race().controller;
    c.bendBias = 7;
    race().controller.reset();
    bike().distance = -20;
    race().setUp({.bendStartDistance = 100});
    race().manageBends();
    EXPECT_FLOAT_EQ(race().bendBias, 120);
    EXPECT_FLOAT_EQ(c.bendBias, 7);
    race().setUp({.bendAngle = 10});
    race().setBend();
    EXPECT_FLOAT_EQ(race().bendVertical, -1);
}

// ---- the bend schedule ----

TEST(BendSchedule, ThirteenWaypointsWrapToTheNextPass) {
    // The state before the first bend. Indices run from 0 to 12 and a bend starts one past the end
    // of the previous one; after 12 that would be 13, so the start returns to 1 and dummyLap goes
    // up.
    route::BendStep s{0, 0, 1};
    const int want[][3] = {{1, 4, 1}, {5, 8, 1}, {9, 12, 1}, {1, 4, 2}, {5, 8, 2}};
    for (const auto& w : want) {
        s = route::nextBend(s.startIndex, s.dummyLap, 13);
        EXPECT_EQ(s.startIndex, w[0]);
        EXPECT_EQ(s.endIndex, w[1]);
        EXPECT_EQ(s.dummyLap, w[2]);
    }
}

class SecondPass : public RaceScene {};

TEST_F(SecondPass, BendsOfTheNextPassLieOneLapFurther) {
    loadRace(GameType::Rally, 6);
    frames(2);
    MapManager& map = *MapManager::agent;
    ASSERT_EQ(map.waypointPositions().size(), 13u);
    map.bendStartIndex = 0;
    map.dummyLap = 1;
    std::vector<std::pair<float, float>> bends;
    for (int i = 0; i < 4; ++i) {
        map.loadNextBend();
        bends.emplace_back(race().bendStartDistance, race().bendEndDistance);
        EXPECT_LT(race().bendStartDistance, race().bendEndDistance);
    }
    const float lap = static_cast<float>(race().lapLength);
    EXPECT_EQ(map.dummyLap, 2);
    EXPECT_NEAR(bends[3].first, bends[0].first + lap, 1e-2f);
    EXPECT_NEAR(bends[3].second, bends[0].second + lap, 1e-2f);
    EXPECT_LT(bends[2].second, lap);
}

}  // namespace
}  // namespace tr::test
