// The level file: the shipped ladder, the validation messages and the clamps of the route map.
#include "race/level_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "../case_names.h"
#include "../support/unreadable_files.h"
#include "platform/engine.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "race_fixture.h"
#include "vehicles/pick_up_item.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Checks how level data is read, refused and used. Most tests build a valid file in memory, spoil
// one thing in it, parse it and ask for the level and its error text; others load the shipped
// file, a file that cannot be read, or a folder named by the environment. Errors are kept in the
// parsed data, so a bad level is found by asking for it afterwards. The last groups clamp numbers
// on the route map and run real races, for which the spoiled data must be made the shared data
// before the race is loaded.
constexpr char FILE_NAME[] = "levels-under-test.json";

// Nine waypoints are the smallest step above five in the accepted shape of 4m + 1: a start point
// and then two bends of four points each. The circuit closes by itself, so the last point must
// differ from the first.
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

// Levels go in by ascending number, so the entry at index i is level i + 1. The tests rely on this
// when they spoil levels[6] and ask for level 7.
json validFile() {
    json levels = json::array();
    for (int n = 1; n <= LEVEL_COUNT; ++n) levels.push_back(validLevel(n));
    return json{{"levels", levels}};
}

LevelData parse(const json& j) {
    LevelData d;
    // The result is not checked here, because many callers pass a spoiled file on purpose and read
    // the errors from the returned data.
    d.parseText(j.dump(), FILE_NAME);
    return d;
}

TEST(LevelFile, ShippedFileHoldsThirtyRaceableLevels) {
    LevelData d;
    ASSERT_TRUE(d.loadFile(LevelData::defaultPath()));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(d.errors().empty()) << d.errors().front();
    for (int n = 1; n <= LEVEL_COUNT; ++n) EXPECT_NE(d.level(n), nullptr) << "level " << n;
}

// Longer tracks, more laps, higher speeds and sharper bends as the level number grows.
TEST(LevelFile, ShippedLevelsClimbALadder) {
    LevelData d;
    d.loadFile(LevelData::defaultPath());
    // Gives the average length of a bend as a share of the whole lap. Bends are the groups of four
    // points from index 1, so nine waypoints give two, 1 to 4 and 5 to 8. A smaller share from one
    // level to the next means tighter bends.
    auto bendShare = [](const LevelInfo& l) {
        const auto c = route::cumulativeLengths(l.waypoints);
        float sum = 0;
        int bends = 0;
        for (size_t s = 1; s + 3 < l.waypoints.size(); s += 4, ++bends) sum += c[s + 3] - c[s];
        return sum / static_cast<float>(bends) / c.back();
    };
    // Neighbouring levels may share a length, lap count, speed or number of waypoints, but the
    // bend share must strictly fall at every step. The strict checks after the loop make sure the
    // ladder does rise between its ends.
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
    // The last level's race is longer than the first's.
    EXPECT_GT(d.level(30)->trackLength * d.level(30)->laps,
              d.level(1)->trackLength * d.level(1)->laps);
    EXPECT_GT(d.level(30)->levelPlayerSpeed, d.level(1)->levelPlayerSpeed);
}

// `n` points on a circle: a valid closed circuit when n = 4m + 1.
json circle(std::size_t n) {
    json points = json::array();
    // The angle stops one step short of a full turn, so the first point is not repeated at the
    // end, which would be refused. With 257 points the last one lies at 256/257 of the circle.
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        points.push_back({60 * std::cos(a), 60 * std::sin(a)});
    }
    return points;
}

// Repeats one known name, so a refusal can come from the number of entries and not from their
// content.
json coinSets(std::size_t n) {
    json sets = json::array();
    for (std::size_t i = 0; i < n; ++i) sets.push_back("fuelCan");
    return sets;
}

// The largest unsigned 64-bit value. Converted to a signed 64-bit number it becomes -1, so the
// tests expect the message to show the original digits, which proves the value was not converted
// first.
constexpr std::uint64_t BEYOND_64_BITS_WRAPS_TO_MINUS_ONE =
    std::numeric_limits<std::uint64_t>::max();

// One way to spoil a valid level, with what the error must mention. The spoil function gets the
// level's JSON and changes it in place.
struct BadField {
    const char* name;
    std::function<void(json&)> spoil;
    // Searched for with an opening quote but no closing one, so "waypoints" also matches a message
    // about 'waypoints[3]'. A case that must name the exact entry gives the index here.
    const char* field;
    // Also in the message when given (the value found, the limit).
    const char* detail = "";
};

std::string caseName(const BadField& c) {
    return c.name;
}
// GoogleTest uses this to print a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const BadField& c, std::ostream* os) {
    *os << caseName(c);
}

class LevelValidation : public ::testing::TestWithParam<BadField> {};

// Index 6 is level 7. Its neighbours 6 and 8 must still load, so one bad field costs one level and
// not the whole file.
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
    EXPECT_NE(why.find(GetParam().detail), std::string::npos) << why;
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
                     // Four points do not fit 4m + 1, as the smallest such shapes have five and
                     // nine.
                     l["waypoints"] = json::array({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
                 },
                 "waypoints"},
        BadField{"SixWaypoints",
                 [](json& l) {
                     // Takes three points off the end, leaving six. The size is read again on each
                     // pass, so the last remaining point is the one removed.
                     for (int i = 0; i < 3; ++i) l["waypoints"].erase(l["waypoints"].size() - 1);
                 },
                 "waypoints"},
        BadField{"CircuitWithoutLength",
                 [](json& l) {
                     // With every point in the same place the lap has no length, although the
                     // number of points is right.
                     for (auto& p : l["waypoints"]) p = json::array({5, 5});
                 },
                 "waypoints"},
        BadField{"BendStartEqualsEnd",
                 [](json& l) {
                     // Points 1 to 4 form the first bend. Putting them all in one spot leaves it
                     // without length while the rest of the circuit stays valid.
                     for (int i = 1; i <= 4; ++i) l["waypoints"][i] = json::array({50, -40});
                 },
                 "waypoints"},
        BadField{"ClosingPointRepeated", [](json& l) { l["waypoints"][8] = l["waypoints"][0]; },
                 "waypoints"},
        BadField{"PointNotAPair", [](json& l) { l["waypoints"][3] = json::array({1}); },
                 "waypoints[3]"},
        // Whole numbers are read as checked 64-bit values: nothing wraps into range.
        BadField{"LapsBeyondSixtyFourBits",
                 [](json& l) { l["laps"] = BEYOND_64_BITS_WRAPS_TO_MINUS_ONE; }, "laps",
                 "found 18446744073709551615"},
        BadField{"TrackLengthBeyondSixtyFourBits",
                 [](json& l) { l["trackLength"] = BEYOND_64_BITS_WRAPS_TO_MINUS_ONE; },
                 "trackLength", "found 18446744073709551615"},
        BadField{"SmashCountBeyondSixtyFourBits",
                 [](json& l) { l["smashCount"] = BEYOND_64_BITS_WRAPS_TO_MINUS_ONE; }, "smashCount",
                 "found 18446744073709551615"},
        BadField{"PoliceTargetsBeyondSixtyFourBits",
                 [](json& l) { l["policeModeTotalOpponents"] = BEYOND_64_BITS_WRAPS_TO_MINUS_ONE; },
                 "policeModeTotalOpponents", "found 18446744073709551615"},
        BadField{"TrackLengthMostNegative",
                 [](json& l) { l["trackLength"] = std::numeric_limits<std::int64_t>::min(); },
                 "trackLength", "found -9223372036854775808"},
        BadField{"LapsJustOverTheLimit", [](json& l) { l["laps"] = 51; }, "laps", "found 51"},
        // None or fewer than none is no race.
        BadField{"LapsZero", [](json& l) { l["laps"] = 0; }, "laps", "found 0"},
        BadField{"TrackLengthNegative", [](json& l) { l["trackLength"] = -5000; }, "trackLength",
                 "found -5000"},
        BadField{"TrackLengthZero", [](json& l) { l["trackLength"] = 0; }, "trackLength",
                 "found 0"},
        BadField{"SmashCountNegative", [](json& l) { l["smashCount"] = -3; }, "smashCount",
                 "found -3"},
        BadField{"PoliceTargetsZero", [](json& l) { l["policeModeTotalOpponents"] = 0; },
                 "policeModeTotalOpponents", "found 0"},
        BadField{"OneCoinSetTooMany",
                 [](json& l) { l["coinSets"] = coinSets(LevelData::MAX_COIN_SETS + 1); },
                 "coinSets", "has 33 entries, at most 32"},
        BadField{"HundredThousandCoinSets", [](json& l) { l["coinSets"] = coinSets(100000); },
                 "coinSets", "has 100000 entries"},
        BadField{"BendGroupOfWaypointsTooMany",
                 [](json& l) { l["waypoints"] = circle(LevelData::MAX_WAYPOINTS + 4); },
                 "waypoints", "has 261 entries, at most 257"},
        BadField{"HundredThousandAndOneWaypoints", [](json& l) { l["waypoints"] = circle(100001); },
                 "waypoints", "has 100001 entries"},
        BadField{"CoordinateBeyondFloat", [](json& l) { l["waypoints"][2][0] = 1e300; },
                 "waypoints[2]", "out of range"},
        BadField{"CoordinateBeyondTheMap", [](json& l) { l["waypoints"][5][1] = -10000.5; },
                 "waypoints[5]", "out of range"}),
    case_names::ByCaseName());

// The limits themselves are allowed: 32 pick-up sets, 257 waypoints and 50 laps. The cases above
// refuse 33, 261 and 51; 261 is the next count after 257 that fits 4m + 1, so there the limit
// alone is at fault and not the shape.
TEST(LevelLimits, ListsAtTheirLimitsAreAccepted) {
    json file = validFile();
    file["levels"][0]["coinSets"] = coinSets(LevelData::MAX_COIN_SETS);
    file["levels"][0]["waypoints"] = circle(LevelData::MAX_WAYPOINTS);
    file["levels"][0]["laps"] = 50;
    const LevelData d = parse(file);
    ASSERT_NE(d.level(1), nullptr) << d.levelError(1);
    EXPECT_EQ(d.level(1)->coinSets.size(), LevelData::MAX_COIN_SETS);
    EXPECT_EQ(d.level(1)->waypoints.size(), LevelData::MAX_WAYPOINTS);
}

TEST(LevelLimits, LevelNumberBeyondSixtyFourBitsIsNamedByItsPlaceInTheList) {
    json file = validFile();
    // The entry has no usable number to be named by, so the message gives its place counted from
    // one: index 4 is entry 5. Level 5 is then missing as well, because no other entry supplies
    // it.
    file["levels"][4]["level"] = BEYOND_64_BITS_WRAPS_TO_MINUS_ONE;
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(5), nullptr);
    ASSERT_FALSE(d.errors().empty());
    const std::string why = d.errors().front();
    EXPECT_NE(why.find("entry 5: field 'level': must be 1 … 30, found 18446744073709551615"),
              std::string::npos)
        << why;
}

TEST(LevelLimits, TooManyLevelEntriesRefuseTheFile) {
    json file = validFile();
    // Adds entries while there are 60 or fewer, so the loop ends at 61, one over the limit. The
    // copies repeat level 1, yet the expected error is the count, so that check has to win over
    // the one for duplicates.
    while (file["levels"].size() <= LevelData::MAX_LEVEL_ENTRIES)
        file["levels"].push_back(validLevel(1));
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(1), nullptr);
    EXPECT_NE(d.levelError(1).find("61 entries in \"levels\", at most 60"), std::string::npos)
        << d.levelError(1);
}

// A file the loader must not read: named, with what is wrong with it, for every level.
class UnreadableLevelFile : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadableLevelFile, IsRefusedWithoutReadingItAndNamed) {
    const test_support::TempDir dir("level_file_test");
    // Valid JSON padded past the limit: the size alone refuses it.
    const auto file = test_support::makeUnreadableFile(GetParam(), dir.path(), validFile().dump(),
                                                       LevelData::MAX_FILE_BYTES);
    LevelData d;
    EXPECT_FALSE(d.loadFile(file.path));
    // Nothing was parsed, so no level is known by number. The first and the last level must still
    // both report the path and the reason.
    for (int n : {1, 30}) {
        const std::string why = d.levelError(n);
        EXPECT_NE(why.find(file.path), std::string::npos) << why;
        EXPECT_NE(why.find(file.why), std::string::npos) << why;
        EXPECT_EQ(d.level(n), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableLevelFile,
                         ::testing::ValuesIn(test_support::UNREADABLE_KINDS),
                         [](const auto& info) { return case_names::identifier(info.param); });

TEST(LevelValidationFile, LevelAbsentFromFileIsNamed) {
    json file = validFile();
    // Index 29 is level 30, the last one, so removing it does not shift the other levels.
    file["levels"].erase(29);
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(30), nullptr);
    EXPECT_NE(d.levelError(30).find("level 30"), std::string::npos);
}

// Says which of the two copies of level 12 is spoiled; with neither spoiled, the two differ in
// their laps, 2 against 4.
struct DuplicateCase {
    const char* name;
    bool firstBroken;
    bool secondBroken;
};
std::string caseName(const DuplicateCase& c) {
    return c.name;
}
void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class DuplicateLevel : public ::testing::TestWithParam<DuplicateCase> {};

// Whichever copy is valid, keeping it would be a guess at what the file meant.
TEST_P(DuplicateLevel, IsRefusedRatherThanGuessed) {
    // Index 11 holds the first copy of level 12 and the second goes to the end of the list. The
    // expected message is the same whichever copy is broken, so a broken copy must still count as
    // an occurrence of its number.
    json file = validFile();
    json second = validLevel(12);
    second["laps"] = 4;
    if (GetParam().firstBroken) file["levels"][11]["laps"] = "two";
    if (GetParam().secondBroken) second["laps"] = "four";
    file["levels"].push_back(second);
    const LevelData d = parse(file);
    EXPECT_EQ(d.level(12), nullptr);
    EXPECT_NE(d.levelError(12).find("more than once"), std::string::npos) << d.levelError(12);
    EXPECT_NE(d.level(11), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Copies, DuplicateLevel,
                         ::testing::Values(DuplicateCase{"BothValid", false, false},
                                           DuplicateCase{"SecondBroken", false, true},
                                           DuplicateCase{"FirstBroken", true, false}),
                         case_names::ByCaseName());

TEST(LevelValidationFile, BrokenJsonNamesFileAndLevelForEveryLevel) {
    LevelData d;
    // The double comma and the unclosed brackets make the text invalid as a whole. Although it
    // mentions just level 1, the error has to be available for each level asked about, with that
    // level's own number in it.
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
    // The path is worked out at the time of the call, so setting and then removing the variable
    // changes the result within one test.
    EXPECT_EQ(LevelData::defaultPath(), "/some/where/levels.json");
    ::unsetenv("THROTTLE_DATA_DIR");
    // The tests run from the build folder, so they read the tree they were built from.
    EXPECT_EQ(LevelData::defaultPath(), std::string(THROTTLE_SOURCE_DATA_DIR) + "/levels.json");
}

TEST(LevelValidationFile, AMissingDataFolderNamesWhereItLooked) {
    ::setenv("THROTTLE_DATA_DIR", "/nonexistent/data", 1);
    // The folder is read during the reload, so the variable can be removed straight afterwards;
    // the error stays with the loaded data.
    LevelData::reload();
    ::unsetenv("THROTTLE_DATA_DIR");
    // Copied into a string of its own, because the next reload replaces the shared data the
    // message came from. That second reload also brings the real levels back for the tests that
    // follow, which the last line confirms.
    const std::string why = LevelData::get().levelError(1);
    LevelData::reload();
    EXPECT_NE(why.find("/nonexistent/data"), std::string::npos) << why;
    EXPECT_NE(why.find("THROTTLE_DATA_DIR"), std::string::npos) << why;
    EXPECT_NE(LevelData::get().level(1), nullptr);
}

// ---- clamps of the level numbers on the route map ----

struct Clamp {
    // The first four numbers go into the map, and the four below are expected after clamping, in
    // the same order.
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
    // Changes the map's fields in place, so they must be filled before this call and are read back
    // after it.
    map.clampLevelNumbers();
    EXPECT_EQ(map.laps, c.wantLaps);
    EXPECT_EQ(map.smashCount, c.wantSmash);
    EXPECT_EQ(map.policeModeTotalOpponents, c.wantPolice);
    EXPECT_EQ(map.trackLength, c.wantTrack);
}

// Laps and smash count are raised to at least 1, police targets are held between 1 and 5, and the
// track is raised to at least 4000. The second row shows both directions: police 7 drops to 5
// while track 3999 rises to 4000. The last two rows are within range and must come back unchanged.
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
    // Index 2 is level 3. Without its last point it has eight waypoints, which does not fit 4m +
    // 1, so the level is refused.
    file["levels"][2]["waypoints"].erase(8);
    LevelData d;
    d.parseText(file.dump(), FILE_NAME);
    // The race takes its level from the shared data, so this has to come before loadRace.
    LevelData::set(std::move(d));
    loadRace(GameType::Rally, 3);
    seconds(2);
    ASSERT_NE(GamePlay::agent, nullptr);
    EXPECT_TRUE(race().raceRefused);
    EXPECT_EQ(race().raceStatus, RaceStatus::Waiting);
    EXPECT_EQ(GamePlay::player, nullptr);
    // A negative index means the line was not logged. The assertion after it stops the test before
    // the index is used to reach into the log.
    const int at = lineIndex("Race not started");
    ASSERT_GE(at, 0);
    const std::string& line = log.lines()[static_cast<size_t>(at)];
    EXPECT_NE(line.find(FILE_NAME), std::string::npos) << line;
    EXPECT_NE(line.find("level 3"), std::string::npos) << line;
    EXPECT_NE(line.find("'waypoints'"), std::string::npos) << line;
}

TEST_F(BrokenLevelRace, PickUpSetsAtTheLimitSpreadEvenlyOverTheLap) {
    json file = validFile();
    file["levels"][1]["coinSets"] = coinSets(LevelData::MAX_COIN_SETS);
    LevelData d;
    d.parseText(file.dump(), FILE_NAME);
    LevelData::set(std::move(d));
    loadRace(GameType::Rally, 2);
    frames(1);
    // Road distances of the sets, as placed: a whole-number share of the lap would lose the
    // fraction of every gap.
    std::vector<float> at;
    // Collects the items by walking every component in the world. That order need not follow the
    // road, so the distances are sorted before the gaps are measured.
    for (auto* c : engine.world().components())
        if (auto* item = dynamic_cast<PickUpItem*>(c)) at.push_back(item->distance);
    ASSERT_EQ(at.size(), LevelData::MAX_COIN_SETS);
    std::sort(at.begin(), at.end());
    // 32 sets split the lap into 33 equal gaps. On a lap of 5000 that is about 151.52; rounding
    // down to 151 would be off by half a unit per gap, far beyond the 0.01 allowed.
    const float spacing = static_cast<float>(race().lapLength) / (LevelData::MAX_COIN_SETS + 1);
    for (std::size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], spacing, 0.01f) << "gap before set " << i + 1;
}

TEST_F(BrokenLevelRace, OtherLevelsOfTheSameFileStillRace) {
    json file = validFile();
    // Breaks level 3 and then races level 4 from the same data, so the refusal must depend on the
    // level chosen and not on the file having errors.
    file["levels"][2]["laps"] = "three";
    LevelData d;
    d.parseText(file.dump(), FILE_NAME);
    LevelData::set(std::move(d));
    loadRace(GameType::Rally, 4);
    // Long enough for the countdown to finish, so the status can be expected to be Running.
    seconds(5);
    EXPECT_FALSE(race().raceRefused);
    EXPECT_EQ(race().raceStatus, RaceStatus::Running);
}

}  // namespace
}  // namespace tr::test
