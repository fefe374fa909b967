// The telemetry file: exact header, one row every N frames, the player's and race's state.
#include "race/telemetry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "race_fixture.h"

namespace tr::test {
namespace {

// Records a race to a CSV file through Telemetry, then reads the file back with readLines() and
// split() to check its header, row spacing and last values. Telemetry is shared static state, so
// the fixture closes it after a test and then deletes the file.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> split(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream s(row);
    for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
    return out;
}

class TelemetryFile : public RaceScene {
  protected:
    void TearDown() override {
        Telemetry::close();
        std::remove(path.c_str());
        RaceScene::TearDown();
    }
    // Carries the test's name, so tests run side by side do not write to one file.
    std::string path = ::testing::TempDir() + "race_telemetry_test_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv";
};

TEST_F(TelemetryFile, HeaderThenOneRowEveryNthFrame) {
    std::string error;
    ASSERT_TRUE(Telemetry::open(path, 3, error)) << error;
    // Rows are written from the engine's frame hook, so it is set before the race loads in order
    // to catch frame 1.
    engine.afterFrame = [] { Telemetry::frame(); };
    loadRace(GameType::Rally, 1);
    frames(299);
    // Closed before reading, so that buffered rows have reached the file.
    Telemetry::close();
    const auto lines = readLines(path);
    ASSERT_EQ(lines.size(), 1u + 100u);
    // New columns are appended, so analyses that read the first ones keep working.
    EXPECT_EQ(
        lines[0].rfind(
            "frame,time,raceStatus,gameTime,distance,currDistance,lap,rank,speedZ,x,y,reached,"
            "isKnockedOut,fuel,nitro,health,bend,bendStartDistance,bendEndDistance,lapLength,",
            0),
        0u)
        << lines[0];
    const size_t columns = split(lines[0]).size();
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto cells = split(lines[i]);
        ASSERT_EQ(cells.size(), columns) << lines[i];
        // With a step of 3 the rows hold frames 1, 4, 7 and so on; row 100 holds frame 298.
        EXPECT_EQ(std::stoi(cells[0]), 1 + 3 * static_cast<int>(i - 1));
    }
    const auto last = split(lines.back());
    // Cells are addressed by header position, counted from 0: raceStatus is 2, fuel 13 and
    // lapLength 19.
    EXPECT_EQ(std::stoi(last[19]), race().lapLength);
    EXPECT_FLOAT_EQ(std::stof(last[13]), race().fuel);
    EXPECT_EQ(std::stoi(last[2]), toCode(race().raceStatus));
}

TEST_F(TelemetryFile, BadPathOrStepIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(Telemetry::open("/nonexistent-dir/t.csv", 1, error));
    EXPECT_NE(error.find("/nonexistent-dir/t.csv"), std::string::npos);
    // A step of 0 is refused although the path is good, and neither refusal may leave a file open.
    EXPECT_FALSE(Telemetry::open(path, 0, error));
    EXPECT_NE(error.find("--telemetry-every"), std::string::npos);
    EXPECT_FALSE(Telemetry::isOpen());
}

}  // namespace
}  // namespace tr::test
