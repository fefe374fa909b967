// The road-progress bookkeeping every road actor shares: distance, laps, the finish.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud/rank_pallets_manager.h"
#include "race_fixture.h"
#include "vehicles/vehicle.h"

namespace tr::testing {
namespace {

// Drives one vehicle through short simulated races and checks its distance, lap count, finish,
// progress bar and standings entry. A typical test sets up the race, calls actor() to place a
// vehicle near an interesting point, steps frames with run() and reads the fields back. Speeds are
// in distance per frame, so expected positions follow from the frame count. Race settings that a
// test makes before actor() must survive the second setUp() call inside it.
class VehicleBaseTest : public RaceFixture {
  protected:
    // A bare road actor that moves at a constant speed from `distance`.
    Vehicle& actor(float distance, float speedZ) {
        race->setUp({.raceStatus = RaceStatus::Running});
        eng::GameObject& obj = eng::createObject("Actor");
        Vehicle& v = obj.addComponent<Vehicle>();
        // The start step derives distance from the object's position, so distance and speed are
        // set only afterwards; set earlier, the distance would be overwritten.
        run(1);  // its start step
        v.distance = distance;
        v.speed.z = speedZ;
        return v;
    }

    static int countLines(const eng::ScopedLogCapture& log, const std::string& text) {
        // Counts matching lines, not occurrences: a line holding the text twice adds one.
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(VehicleBaseTest, StartsAtItsOffsetFromTheLapArch) {
    eng::GameObject& obj = eng::createObject("Actor");
    obj.transform.localPosition = eng::Vec3(3, 0, 255);
    Vehicle& v = obj.addComponent<Vehicle>();
    run(1);
    // 255 lies 45 short of the offset of 300, giving -45. That small negative distance still
    // belongs to lap 1, not lap 0.
    EXPECT_FLOAT_EQ(v.distance, -45);
    EXPECT_EQ(v.lap, 1);
    EXPECT_FLOAT_EQ(v.currDistance, -45);
}

TEST_F(VehicleBaseTest, FinishesOnTheFirstFrameAtLapLengthTimesTotalLaps) {
    eng::ScopedLogCapture log;
    race->setUp({.gameTime = 93.5f});
    Vehicle& v = actor(LAP_LENGTH * TOTAL_LAPS - 10, 2);
    // Four frames at 2 cover 8 of the remaining 10, so the vehicle is 2 short; the next frame
    // lands exactly on the line, which already counts as finished.
    run(4);
    EXPECT_FLOAT_EQ(v.distance, LAP_LENGTH * TOTAL_LAPS - 2);
    EXPECT_EQ(v.lap, TOTAL_LAPS);
    EXPECT_EQ(v.reached, Outcome::Racing);
    run(1);
    EXPECT_EQ(v.lap, TOTAL_LAPS + 1);
    EXPECT_EQ(v.reached, Outcome::Finished);
    EXPECT_FLOAT_EQ(v.timeTaken, 93.5f);
    EXPECT_TRUE(log.contains("reached..."));
    run(5);
    EXPECT_EQ(countLines(log, "reached..."), 1) << "a vehicle finishes once";
}

TEST_F(VehicleBaseTest, AFinishInTheKnockOutRaceCallsForAKnockOut) {
    race->setUp({.gameType = GameType::KnockOut});
    actor(LAP_LENGTH * TOTAL_LAPS - 1, 2);
    run(1);
    EXPECT_EQ(race->knockOutFlag, 1);
}

TEST_F(VehicleBaseTest, AKnockedOutVehicleNeverFinishes) {
    Vehicle& v = actor(LAP_LENGTH * TOTAL_LAPS - 1, 2);
    v.isKnockedOut = 1;
    // The first frame crosses the line, and the other two show that the finish isn't merely
    // delayed.
    run(3);
    EXPECT_EQ(v.reached, Outcome::Racing);
}

TEST_F(VehicleBaseTest, CurrDistanceCountsFromTheLapStart) {
    Vehicle& v = actor(LAP_LENGTH + 500, 0);
    run(2);
    EXPECT_EQ(v.lap, 2);
    EXPECT_FLOAT_EQ(v.currDistance, 500);
}

TEST_F(VehicleBaseTest, PausedVehiclesDoNotAdvance) {
    Vehicle& v = actor(100, 2);
    race->pause();
    run(10);
    EXPECT_FLOAT_EQ(v.distance, 100);
}

TEST_F(VehicleBaseTest, ALapLengthOfZeroCountsNoLapsAndSaysSoOnce) {
    eng::ScopedLogCapture log;
    race->setUp({.lapLength = 0});
    // Three full race distances would be far past the finish if laps were counted.
    Vehicle& v = actor(LAP_LENGTH * TOTAL_LAPS * 3, 2);
    run(10);
    EXPECT_EQ(v.lap, 1);
    EXPECT_EQ(v.reached, Outcome::Racing);
    EXPECT_FLOAT_EQ(v.currDistance, v.distance);
    EXPECT_EQ(countLines(log, "lapLength is 0"), 1);
}

TEST_F(VehicleBaseTest, TheProgressBarClimbsAndTakesTheLapColour) {
    eng::GameObject& bar = eng::createObject("RankLine");
    auto& image = bar.addComponent<eng::Image>();
    image.color = eng::Color::black();
    Vehicle& v = actor(LAP_LENGTH + LAP_LENGTH / 4, 0);
    v.rankLine = image;
    run(2);
    // A quarter of the way into lap 2, the height reflects progress within the lap.
    EXPECT_FLOAT_EQ(eng::rectOf(bar).anchoredPosition.y, -150);
    EXPECT_EQ(image.color, eng::Color::green());
}

TEST_F(VehicleBaseTest, FarBehindTheLineTheBarKeepsItsColour) {
    eng::GameObject& bar = eng::createObject("RankLine");
    auto& image = bar.addComponent<eng::Image>();
    image.color = eng::Color::black();
    // Dividing by the lap length gives -1.5, cut to -1, plus 1 makes lap 0, which has no colour of
    // its own.
    Vehicle& v = actor(-1.5f * LAP_LENGTH, 0);  // lap 0
    v.rankLine = image;
    run(1);
    EXPECT_EQ(v.lap, 0);
    EXPECT_EQ(image.color, eng::Color::black());
}

TEST_F(VehicleBaseTest, RankedVehiclesWriteTheirNameIntoTheStandings) {
    eng::GameObject& panel = eng::createObject("Panel");
    auto& standings = panel.addComponent<RankPalletsManager>();
    Vehicle& v = actor(0, 0);
    v.name = "Rider";
    v.rank = 3;
    run(1);
    // Ranks start at 1 and the array at 0, so rank 3 fills index 2.
    EXPECT_EQ(standings.namesAsPerPositions[2], "Rider");
    v.rank = 40;  // beyond the panel: ignored
    run(1);
}

TEST_F(VehicleBaseTest, RankSuffixes) {
    // 11 to 13 take "th" despite their last digit, while 21 to 23 go back to following it.
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                 {11, "th"}, {12, "th"}, {13, "th"}, {21, "st"},
                                                 {22, "nd"}, {23, "rd"}, {31, "st"}, {33, "rd"}};
    for (const auto& [rank, suffix] : cases)
        EXPECT_STREQ(Vehicle::rankSuffix(rank), suffix) << rank;
}

}  // namespace
}  // namespace tr::testing
