// The screen's size and shape are the interface's business only: the same seeded race, run
// headless for a landscape window, a 4:3 one, a portrait phone and a wide phone, writes the
// same telemetry to the bit, for the race and for every racer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../case_names.h"
#include "../support/csv_columns.h"
#include "../support/run_game.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where two files part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string la, lb;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(x, la));
        const bool moreB = static_cast<bool>(std::getline(y, lb));
        if (!moreA && !moreB) return "";
        if (la != lb || moreA != moreB) return la + "\n  against\n" + lb;
    }
}

struct SizedRace {
    const char* name;
    friend void PrintTo(const SizedRace& c, std::ostream* os) { *os << c.name; }
    const char* args;
    // Input for the race, frame by frame; empty for none.
    const char* script;
    // A column of the last row, at least this much: the race went where the case needs it to.
    const char* column;
    int atLeast;
};

// The lap race shows the rivals' name tags (shut by their place on the screen); a steer into
// the rail brings the crash alert, and the computer rider takes its continue. The help cards
// of the target games are closed by a tap on their button, wherever the layout puts it.
const SizedRace RACES[] = {
    {"ALapRaceWithNameTagsAndACrash", "--set GameType=1 --set SelectedLevel=1 --seed 3",
     "400 press Up\n400 press Left\n800 release Left\n800 release Up\n", "continuesTaken", 1},
    {"AKnockOut", "--set GameType=2 --set SelectedLevel=2 --seed 4", "", "raceStatus", 1},
    {"APoliceChaseAfterItsHelpCard", "--set GameType=3 --set SelectedLevel=1 --seed 5", "",
     "raceStatus", 1},
    {"ASmashRaceAfterItsHelpCard", "--set GameType=4 --set SelectedLevel=1 --seed 6", "",
     "raceStatus", 1},
};

std::string caseName(const SizedRace& c) {
    return c.name;
}

const char* const SCREENS[] = {"1280x720", "800x600", "540x960", "2340x1080"};

class ScreenSize : public ::testing::TestWithParam<SizedRace> {};

TEST_P(ScreenSize, TheSameSeededRaceRidesTheSameAtEverySize) {
    const SizedRace& c = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("throttle-screens-" + std::to_string(getpid()) + "-" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string args =
        std::string("--scene GamePlay --autopilot --ads off --frames 1200 ") + c.args;
    if (*c.script) {
        std::ofstream(dir / "input.txt") << c.script;
        args += " --input-script " + (dir / "input.txt").string();
    }
    std::string firstRace, firstRacers;
    for (const char* screen : SCREENS) {
        const fs::path run = dir / screen;
        fs::create_directories(run);
        auto [rc, out] = test_support::runGame(
            "--headless --window " + std::string(screen) + " " + args + " --store " +
            (run / "store.db").string() + " --telemetry " + (run / "race.csv").string() +
            " --telemetry-racers " + (run / "racers.csv").string());
        ASSERT_EQ(rc, 0) << screen << ": " << out;
        const std::string race = readAll(run / "race.csv");
        const std::string racers = readAll(run / "racers.csv");
        if (firstRace.empty()) {
            ASSERT_GE(std::atoi(test_support::lastCsvValue(race, c.column).c_str()), c.atLeast)
                << "the race did not get there";
            firstRace = race;
            firstRacers = racers;
            continue;
        }
        EXPECT_TRUE(race == firstRace)
            << screen << " rode another race than " << SCREENS[0] << ":\n"
            << firstDifference(firstRace, race);
        EXPECT_TRUE(racers == firstRacers) << screen << ": the rivals rode another race:\n"
                                           << firstDifference(firstRacers, racers);
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Races, ScreenSize, ::testing::ValuesIn(RACES), case_names::ByCaseName());

}  // namespace
