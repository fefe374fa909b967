// Whole races, headless, with the computer rider on the player's bike: the same run as
// `--headless --scene GamePlay --set GameType=1 --set SelectedLevel=1 --autopilot --seconds 150`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "race/telemetry.h"
#include "race_fixture.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

class RaceRun : public RaceScene {
  protected:
    void TearDown() override {
        Telemetry::close();
        std::remove(path.c_str());
        RaceScene::TearDown();
    }
    // The process id keeps runs of the suite side by side (two builds' tests) apart.
    std::string path = ::testing::TempDir() + "race_run_telemetry_" + std::to_string(getpid()) +
                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                       ".csv";
};

TEST_F(RaceRun, LevelOneRallyRunsToItsFinishWithTheLogLinesInOrder) {
    Autopilot::enabled = true;
    std::string error;
    ASSERT_TRUE(Telemetry::open(path, 1, error)) << error;
    engine.afterFrame = [] { Telemetry::frame(); };
    loadRace(GameType::Rally, 1);
    seconds(150);
    Telemetry::close();

    EXPECT_EQ(race().raceStatus, RaceStatus::Over);
    EXPECT_EQ(bike().reached, Outcome::Finished);
    const int level = lineIndex("Level 1");
    const int type = lineIndex("gameType 1");
    const int nitro = lineIndex("Nitrus At Start.");
    const int finish = lineIndex("reached...");
    EXPECT_GE(level, 0);
    EXPECT_GT(type, level);
    EXPECT_GT(nitro, type);
    EXPECT_GT(finish, nitro);

    // The telemetry shows the countdown, both laps and bends in both directions.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::set<int> statuses, laps, bends;
    int firstRunning = -1;
    for (int row = 0; std::getline(in, line); ++row) {
        std::vector<std::string> c;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) c.push_back(cell);
        const int status = std::stoi(c[2]);
        if (status == toCode(RaceStatus::Running) && firstRunning < 0)
            firstRunning = std::stoi(c[0]);
        statuses.insert(status);
        laps.insert(std::stoi(c[6]));
        bends.insert(static_cast<int>(std::stof(c[16])));
    }
    EXPECT_EQ(statuses, (std::set<int>{0, 1, 2}));
    // "GO!" comes 4 s after the race scene starts.
    EXPECT_NEAR(firstRunning, 4 * 60, 3);
    EXPECT_TRUE(laps.count(1) && laps.count(2) && laps.count(3));
    EXPECT_TRUE(bends.count(1) && bends.count(-1) && bends.count(0));
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// A lap race whose player stands still: once every rival has finished, the race waits 10 s
// for the player and then ends with it last; while a rival still races it waits on.
struct StallCase {
    const char* name;
    friend void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }
    int ridersStillRacing;
    float secondsStill;
    bool ends;
};

class StalledRace : public RaceScene, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledRace, EndsWithThePlayerLastOnlyOnceTheFieldIsHome) {
    const StallCase& c = GetParam();
    loadRace(GameType::Rally, 1);
    seconds(6);
    ASSERT_EQ(race().raceStatus, RaceStatus::Running);
    int left = c.ridersStillRacing;
    for (auto* child : race().opponentsParent->children()) {
        auto* rival = child->getComponent<Opponent>();
        if (!rival || rival->type != 0) continue;
        if (left > 0) {
            --left;
            continue;
        }
        rival->reached = Outcome::Finished;
    }
    ASSERT_EQ(bike().speed.z, 0.0f) << "no one touched the throttle";
    seconds(c.secondsStill);
    EXPECT_EQ(bike().reached, c.ends ? Outcome::Finished : Outcome::Racing);
    EXPECT_EQ(race().raceStatus, c.ends ? RaceStatus::Over : RaceStatus::Running);
    EXPECT_EQ(lineIndex("the race ends with the player last") >= 0, c.ends);
    if (c.ends) {
        EXPECT_EQ(bike().rank, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StalledRace,
    ::testing::Values(StallCase{"TheFieldHomeAndTenSecondsStillEndsIt", 0, 10.2f, true},
                      StallCase{"NineSecondsStillIsNotYetEnough", 0, 9.5f, false},
                      StallCase{"OneRivalStillRacingKeepsItGoing", 1, 20, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
