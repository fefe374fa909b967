// The handlebar dashboard: position and lap read-outs, the target games' timer and its blink.
#include <gtest/gtest.h>

#include "../case_names.h"
#include "race_fixture.h"

namespace tr::testing {
namespace {

// There is no name field; the test name is made from the time, since GoogleTest allows only
// letters, digits and underscores in it and the expected text has dots.
struct TimerCase {
    float gameTime;
    const char* text;
};

std::string caseName(const TimerCase& c) {
    return "Seconds" + case_names::number(c.gameTime);
}
// Failure messages show the same name as the test list.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << caseName(c);
}

class TimerTextTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTextTest, ReadsMinutesSecondsAndTenths) {
    // 65.37 is 1 minute, 5 seconds and 3 tenths, followed by a fixed 0: 01.05.30. Tenths are cut
    // and not rounded, so 59.95 reads 00.59.90 and never tips over into the next minute.
    EXPECT_EQ(Player::timerText(GetParam().gameTime), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, TimerTextTest,
                         ::testing::Values(TimerCase{65.37f, "01.05.30"},
                                           TimerCase{9.99f, "00.09.90"},
                                           TimerCase{0.0f, "00.00.00"},
                                           TimerCase{59.95f, "00.59.90"},
                                           TimerCase{600.5f, "10.00.50"}),
                         case_names::ByCaseName());

class DashboardTest : public RaceFixture {
  protected:
    // The game type is set before the bike is spawned, so the bike starts up in the right kind of
    // race.
    Player& dashboardBike(GameType gameType) {
        setGameType(gameType);
        return spawnBike([](Player& bike, eng::GameObject& root) {
            bike.positionLabel = eng::createObject("Position", &root).addComponent<eng::Label>();
            bike.superscriptLabel =
                eng::createObject("Superscript", &root).addComponent<eng::Label>();
            bike.lapLabel = eng::createObject("Lap", &root).addComponent<eng::Label>();
            auto& health = eng::createObject("Health", &root);
            auto& fuel = eng::createObject("Fuel", &root);
            // The full widths differ from 1 and from each other, so a bar that forgot its own
            // starting width, or took the other's, would fail the checks.
            health.transform.localScale.x = 2;
            fuel.transform.localScale.x = 4;
            bike.healthBar = health;
            bike.fuelBar = fuel;
        });
    }
};

TEST_F(DashboardTest, TheLapRaceShowsPositionLapAndFuel) {
    Player& bike = dashboardBike(GameType::Rally);
    // 22 instead of 2 shows that the suffix follows the last digit.
    bike.rank = 22;
    race->setUp({.fuel = 52.7f, .health = 1.5f});
    run(1);
    EXPECT_EQ(bike.positionLabel->text, "22");
    EXPECT_EQ(bike.superscriptLabel->text, "nd");
    EXPECT_EQ(bike.lapLabel->text, "1/2");
    // Fuel is cut to whole units and measured against 100: 52.7 gives 4 × 0.52 = 2.08.
    EXPECT_FLOAT_EQ(bike.fuelBar->transform.localScale.x, 4 * 52 / 100.0f);
    // Health is measured against the full 3, so 1.5 halves the bar from 2 to 1.
    EXPECT_FLOAT_EQ(bike.healthBar->transform.localScale.x, 2 * 0.5f);
}

struct LapCase {
    int lap;
    const char* text;
};

std::string caseName(const LapCase& c) {
    return "Lap" + case_names::number(c.lap) + "OfTwo";
}
void PrintTo(const LapCase& c, std::ostream* os) {
    *os << caseName(c);
}

class LapReadOutTest : public DashboardTest, public ::testing::WithParamInterface<LapCase> {};

// Crossing the line at the end of the last lap counts the bike into lap 3 of 2.
TEST_P(LapReadOutTest, NeverShowsMoreLapsThanTheRaceHas) {
    Player& bike = dashboardBike(GameType::Rally);
    // The expected texts end in /2, so another race length would make them meaningless.
    ASSERT_EQ(race->totalLaps, 2);
    bike.lap = GetParam().lap;
    run(1);
    EXPECT_EQ(bike.lapLabel->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Laps, LapReadOutTest,
                         ::testing::Values(LapCase{1, "1/2"}, LapCase{2, "2/2"}, LapCase{3, "2/2"}),
                         case_names::ByCaseName());

TEST_F(DashboardTest, TheTargetGamesShowTheTimerAndTheTimeLeft) {
    // Three targets on the level's map.
    eng::GameObject& mapObj = eng::createObject("Map");
    // Switched off before the component is added, as the test fills in the target count and the
    // shared agent itself.
    mapObj.setActive(false);
    MapManager& map = mapObj.addComponent<MapManager>();
    map.policeModeTotalOpponents = 3;
    // The dashboard reads the number of targets through this static pointer, so it is set before
    // the bike exists.
    MapManager::agent = &map;
    Player& bike = dashboardBike(GameType::HP);
    race->setUp({.totalDestroyed = 1, .gameTime = 65.37f, .actualGametime = 130});
    run(10);  // the text is written at most every 0.1 s
    EXPECT_EQ(bike.positionLabel->text, "01.05.30");
    EXPECT_EQ(bike.lapLabel->text, "1/3");
    // Whole seconds over the allowance: 65 / 130 leaves half of the bar's width of 4.
    EXPECT_FLOAT_EQ(bike.fuelBar->transform.localScale.x, 4 * 65 / 130.0f);
}

TEST_F(DashboardTest, NoTimeAllowanceLeavesTheTimeBarAloneWithOneLogLine) {
    eng::ScopedLogCapture log;
    Player& bike = dashboardBike(GameType::SmashAndCrash);
    // The allowance is the divisor for the time bar, so zero must skip the bar and leave its width
    // at 4.
    race->setUp({.gameTime = 20, .actualGametime = 0});
    run(5);
    EXPECT_FLOAT_EQ(bike.fuelBar->transform.localScale.x, 4);
    // Five frames meet the same zero, yet the line is logged once and not once a frame.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) {
                                return l.find("actualGametime") != std::string::npos;
                            }),
              1);
}

TEST_F(DashboardTest, TheLastTenSecondsBlinkYellowAndWhite) {
    Player& bike = dashboardBike(GameType::SmashAndCrash);
    // Just under ten seconds, which is where the blinking begins.
    race->setUp({.gameTime = 9.99f});
    run(10);
    EXPECT_EQ(bike.positionLabel->text, "00.09.90");
    EXPECT_EQ(bike.colorFlag, 1);
    EXPECT_EQ(bike.positionLabel->color, eng::Color::yellow());
    // Another 30 frames, half a second at 60 a second, find the other colour, and 30 more bring
    // the first one back.
    run(30);
    EXPECT_EQ(bike.positionLabel->color, eng::Color::white());
    run(30);
    EXPECT_EQ(bike.positionLabel->color, eng::Color::yellow());
}

}  // namespace
}  // namespace tr::testing
