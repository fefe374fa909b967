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
    loadRace(GAME_TYPE_RALLY, 1);
    seconds(150);
    Telemetry::close();

    EXPECT_EQ(race().raceStatus, RACE_STATUS_OVER);
    EXPECT_EQ(bike().reached, REACHED_FINISHED);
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
        if (status == RACE_STATUS_RUNNING && firstRunning < 0) firstRunning = std::stoi(c[0]);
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
