// The level file: the shipped ladder, the validation messages and the clamps of the route map.
#include "race/level_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../case_names.h"
#include "platform/engine.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

constexpr char FILE_NAME[] = "levels-under-test.json";

json validLevel(int n) {
    return json{
        {"level", n},
        {"theme", 0},
        {"trackLength", 5000},
        {"levelPlayerSpeed", 35},
        {"laps", 2},
        {"smashCount", 3},
        {"policeModeTotalOpponents", 2},
        {"coinSets", json::array({"fuelCan"})},
        {"waypoints",
         json::array({json::array({0, -50}), json::array({50, -40}), json::array({60, 0}),
                      json::array({50, 40}), json::array({0, 50}), json::array({-50, 40}),
                      json::array({-60, 0}), json::array({-50, -40}), json::array({-20, -50})})}};
}

json validFile() {
    json levels = json::array();
    for (int n = 1; n <= LEVEL_COUNT; ++n) levels.push_back(validLevel(n));
    return json{{"levels", levels}};
}

LevelData parse(const json& j) {
    LevelData d;
    d.parseText(j.dump(), FILE_NAME);
    return d;
}

TEST(LevelFile, ShippedFileHoldsThirtyRaceableLevels) {
    LevelData d;
    ASSERT_TRUE(d.loadFile(LevelData::defaultPath()));
    EXPECT_TRUE(d.errors().empty()) << d.errors().front();
    for (int n = 1; n <= LEVEL_COUNT; ++n) EXPECT_NE(d.level(n), nullptr) << "level " << n;
}

// Longer tracks, more laps, higher speeds and sharper bends as the level number grows.
TEST(LevelFile, ShippedLevelsClimbALadder) {
    LevelData d;
    d.loadFile(LevelData::defaultPath());
    auto bendShare = [](const LevelInfo& l) {
        const auto c = route::cumulativeLengths(l.waypoints);
        float sum = 0;
        int bends = 0;
        for (size_t s = 1; s + 3 < l.waypoints.size(); s += 4, ++bends) sum += c[s + 3] - c[s];
        return sum / static_cast<float>(bends) / c.back();
    };
    for (int n = 2; n <= LEVEL_COUNT; ++n) {
        const LevelInfo& a = *d.level(n - 1);
        const LevelInfo& b = *d.level(n);
        EXPECT_GE(b.trackLength, a.trackLength) << "level " << n;
        EXPECT_GE(b.laps, a.laps) << "level " << n;
        EXPECT_GE(b.levelPlayerSpeed, a.levelPlayerSpeed) << "level " << n;
        EXPECT_GE(b.waypoints.size(), a.waypoints.size()) << "level " << n;
        EXPECT_LT(bendShare(b), bendShare(a)) << "level " << n;
    }
    EXPECT_GT(d.level(30)->trackLength, d.level(1)->trackLength);
    EXPECT_GT(d.level(30)->laps, d.level(1)->laps);
    EXPECT_GT(d.level(30)->levelPlayerSpeed, d.level(1)->levelPlayerSpeed);
}

struct BadField {
    const char* name;
    std::function<void(json&)> spoil;
    const char* field;
};

std::string caseName(const BadField& c) {
    return c.name;
}
void PrintTo(const BadField& c, std::ostream* os) {
    *os << caseName(c);
}

class LevelValidation : public ::testing::TestWithParam<BadField> {};

TEST_P(LevelValidation, BadFieldKeepsOnlyThatLevelOutWithMessageNamingFileLevelAndField) {
    json file = validFile();
    GetParam().spoil(file["levels"][6]);
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(7), nullptr);
    EXPECT_NE(d.level(6), nullptr);
    EXPECT_NE(d.level(8), nullptr);
    const std::string why = d.levelError(7);
    EXPECT_NE(why.find(FILE_NAME), std::string::npos) << why;
    EXPECT_NE(why.find("level 7"), std::string::npos) << why;
    EXPECT_NE(why.find(std::string("'") + GetParam().field), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LevelValidation,
    ::testing::Values(
        BadField{"LapsNotWhole", [](json& l) { l["laps"] = 2.5; }, "laps"},
        BadField{"SpeedMissing", [](json& l) { l.erase("levelPlayerSpeed"); }, "levelPlayerSpeed"},
        BadField{"SpeedZero", [](json& l) { l["levelPlayerSpeed"] = 0; }, "levelPlayerSpeed"},
        BadField{"ThemeUnknown", [](json& l) { l["theme"] = 9; }, "theme"},
        BadField{"TrackLengthText", [](json& l) { l["trackLength"] = "long"; }, "trackLength"},
        BadField{"UnknownPickUpSet", [](json& l) { l["coinSets"][0] = "goldBars"; }, "coinSets[0]"},
        BadField{"FourWaypoints",
                 [](json& l) {
                     l["waypoints"] = json::array({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
                 },
                 "waypoints"},
        BadField{"SixWaypoints",
                 [](json& l) {
                     for (int i = 0; i < 3; ++i) l["waypoints"].erase(l["waypoints"].size() - 1);
                 },
                 "waypoints"},
        BadField{"CircuitWithoutLength",
                 [](json& l) {
                     for (auto& p : l["waypoints"]) p = json::array({5, 5});
                 },
                 "waypoints"},
        BadField{"BendStartEqualsEnd",
                 [](json& l) {
                     for (int i = 1; i <= 4; ++i) l["waypoints"][i] = json::array({50, -40});
                 },
                 "waypoints"},
        BadField{"ClosingPointRepeated", [](json& l) { l["waypoints"][8] = l["waypoints"][0]; },
                 "waypoints"},
        BadField{"PointNotAPair", [](json& l) { l["waypoints"][3] = json::array({1}); },
                 "waypoints[3]"}),
    case_names::ByCaseName());

TEST(LevelValidationFile, LevelAbsentFromFileIsNamed) {
    json file = validFile();
    file["levels"].erase(29);
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(30), nullptr);
    EXPECT_NE(d.levelError(30).find("level 30"), std::string::npos);
}

TEST(LevelValidationFile, DuplicateLevelIsRefusedRatherThanGuessed) {
    json file = validFile();
    file["levels"].push_back(validLevel(12));
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(12), nullptr);
    EXPECT_NE(d.levelError(12).find("more than once"), std::string::npos);
}

TEST(LevelValidationFile, BrokenJsonNamesFileAndLevelForEveryLevel) {
    LevelData d;
    EXPECT_FALSE(d.parseText("{ \"levels\": [ {\"level\": 1,, } ", FILE_NAME));
    for (int n : {1, 17, 30}) {
        const std::string why = d.levelError(n);
        EXPECT_NE(why.find(FILE_NAME), std::string::npos) << why;
        EXPECT_NE(why.find("level " + std::to_string(n)), std::string::npos) << why;
        EXPECT_EQ(d.level(n), nullptr);
    }
}

TEST(LevelValidationFile, MissingFileIsNamed) {
    LevelData d;
    EXPECT_FALSE(d.loadFile("/nonexistent/levels.json"));
    EXPECT_NE(d.levelError(4).find("/nonexistent/levels.json"), std::string::npos);
}

TEST(LevelValidationFile, DataDirectoryComesFromTheEnvironment) {
    ::setenv("THROTTLE_DATA_DIR", "/some/where", 1);
    EXPECT_EQ(LevelData::defaultPath(), "/some/where/levels.json");
    ::unsetenv("THROTTLE_DATA_DIR");
    EXPECT_EQ(LevelData::defaultPath(), std::string(THROTTLE_DATA_DIR) + "/levels.json");
}

// ---- clamps of the level numbers on the route map ----

struct Clamp {
    int laps, smash, police, track;
    int wantLaps, wantSmash, wantPolice, wantTrack;
};

std::string caseName(const Clamp& c) {
    return "Laps" + case_names::number(c.laps) + "Smash" + case_names::number(c.smash) + "Police" +
           case_names::number(c.police) + "Track" + case_names::number(c.track);
}
void PrintTo(const Clamp& c, std::ostream* os) {
    *os << caseName(c);
}

class MapClamps : public ::testing::TestWithParam<Clamp> {};

TEST_P(MapClamps, LevelNumbersAreRaisedOrCapped) {
    eng::Engine engine;
    auto& map = eng::createObject("Map").addComponent<MapManager>();
    const Clamp c = GetParam();
    map.laps = c.laps;
    map.smashCount = c.smash;
    map.policeModeTotalOpponents = c.police;
    map.trackLength = c.track;
    map.clampLevelNumbers();
    EXPECT_EQ(map.laps, c.wantLaps);
    EXPECT_EQ(map.smashCount, c.wantSmash);
    EXPECT_EQ(map.policeModeTotalOpponents, c.wantPolice);
    EXPECT_EQ(map.trackLength, c.wantTrack);
}

INSTANTIATE_TEST_SUITE_P(Values, MapClamps,
                         ::testing::Values(Clamp{0, 0, 0, 100, 1, 1, 1, 4000},
                                           Clamp{-2, -5, 7, 3999, 1, 1, 5, 4000},
                                           Clamp{3, 4, 5, 4000, 3, 4, 5, 4000},
                                           Clamp{1, 1, 1, 12345, 1, 1, 1, 12345}),
                         case_names::ByCaseName());

// ---- a race on a broken level ----

class BrokenLevelRace : public RaceScene {};

TEST_F(BrokenLevelRace, RaceRefusesToStartAndSaysWhy) {
    json file = validFile();
    file["levels"][2]["waypoints"].erase(8);
    LevelData d;
    d.parseText(file.dump(), FILE_NAME);
    LevelData::set(std::move(d));
    loadRace(GAME_TYPE_RALLY, 3);
    seconds(2);
    ASSERT_NE(GamePlay::agent, nullptr);
    EXPECT_TRUE(race().raceRefused);
    EXPECT_EQ(race().raceStatus, RACE_STATUS_WAITING);
    EXPECT_EQ(GamePlay::player, nullptr);
    const int at = lineIndex("Race not started");
    ASSERT_GE(at, 0);
    const std::string& line = log.lines()[static_cast<size_t>(at)];
    EXPECT_NE(line.find(FILE_NAME), std::string::npos) << line;
    EXPECT_NE(line.find("level 3"), std::string::npos) << line;
    EXPECT_NE(line.find("'waypoints'"), std::string::npos) << line;
}

TEST_F(BrokenLevelRace, OtherLevelsOfTheSameFileStillRace) {
    json file = validFile();
    file["levels"][2]["laps"] = "three";
    LevelData d;
    d.parseText(file.dump(), FILE_NAME);
    LevelData::set(std::move(d));
    loadRace(GAME_TYPE_RALLY, 4);
    seconds(5);
    EXPECT_FALSE(race().raceRefused);
    EXPECT_EQ(race().raceStatus, RACE_STATUS_RUNNING);
}

}  // namespace
}  // namespace tr::test
