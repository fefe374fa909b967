// The include-direction check: the game's own folders pass it, and a small tree with one
// include planted in it passes or fails as the layers say, naming the offending include.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "../case_names.h"
#include "../support/run_game.h"
#include "../support/unreadable_files.h"

namespace {

namespace fs = std::filesystem;

// Runs the include-checking script as a separate process and judges it by its exit status and what
// it prints. The game's own src folder must pass with 0, and a folder that does not exist must
// give 2. For each PlantCase, cleanTree() lays out a small passing tree in a temporary folder,
// write() adds one file with the planted include, and check() runs the script on the result. A
// forbidden include must give 1 and be named in the output.
const std::string SCRIPT = std::string(THROTTLE_SOURCE_DIR) + "/scripts/check_includes.sh";

// The status starts at -1, which no test here expects, so a result that was never filled in cannot
// pass.
struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun check(const fs::path& root) {
    // The single quotes keep a path with spaces as one shell argument, so the path itself must not
    // contain a single quote.
    const auto [status, output] = test_support::runCommand(SCRIPT + " '" + root.string() + "'");
    return {status, output};
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the script reads it. An existing file is replaced.
    std::ofstream(file) << text;
}

TEST(IncludeLayers, TheGamesOwnFoldersIncludeOnlyTheirLayerAndBelow) {
    const CheckRun run = check(fs::path(THROTTLE_SOURCE_DIR) / "src");
    EXPECT_EQ(run.status, 0) << run.output;
}

struct PlantCase {
    const char* name;
    const char* file;     // under the source root
    const char* include;  // the line planted in it
    int status;
    const char* printed;  // a piece of what the check prints; empty: nothing in particular
    friend void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }
};

std::string caseName(const PlantCase& c) {
    return c.name;
}

class PlantedInclude : public ::testing::TestWithParam<PlantCase> {};

// A tree that passes as it is: each folder includes itself and the one below it.
void cleanTree(const fs::path& root) {
    // The files step up through the layers: platform, progress, race, vehicles, hud, scenes, app.
    // Some included headers, such as progress/garage.h, are never created; the tree only has to
    // satisfy the script, not compile.
    write(root / "platform/engine.h", "#pragma once\n#include <string>\n");
    write(root / "progress/garage.cpp", "#include \"platform/engine.h\"\n");
    write(root / "race/game_play.h", "#include \"progress/garage.h\"\n");
    write(root / "vehicles/player.h", "#include \"race/game_play.h\"\n");
    write(root / "hud/fuel_bar.cpp", "#include \"vehicles/player.h\"\n");
    write(root / "scenes/race/bike.cpp", "#include \"hud/fuel_bar.h\"\n");
    write(root / "app/app.cpp", "#include \"scenes/registry.h\"\n");
}

TEST_P(PlantedInclude, PassesOrNamesTheOffendingInclude) {
    const PlantCase& c = GetParam();
    test_support::TempDir dir("throttle-layers");
    cleanTree(dir.path());
    write(dir.path() / c.file, std::string("#include <vector>\n") + c.include + "\n");
    const CheckRun run = check(dir.path());
    EXPECT_EQ(run.status, c.status) << run.output;
    // Searching for an empty string succeeds at position 0, so a case with nothing to look for
    // passes here.
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
}

// Race and vehicles may include each other: the clean tree has one direction and
// TheRaceAndVehiclesPair adds the other. A file in scenes/race counts as scenes, by its top
// folder. The physics case fails although its include is harmless, because the folder has no place
// in the order.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedInclude,
    ::testing::Values(
        PlantCase{"LowerLayer", "hud/gauge.cpp", "#include \"progress/garage.h\"", 0,
                  "only its own layer and below"},
        PlantCase{"TheRaceAndVehiclesPair", "race/map_manager.cpp",
                  "#include \"vehicles/player.h\"", 0, ""},
        PlantCase{"SystemAndLocalHeaders", "progress/keys.cpp", "#include \"keys.h\"", 0, ""},
        PlantCase{"RaceIncludesTheHud", "race/telemetry.cpp", "#include \"hud/crashed_alert.h\"", 1,
                  "race/telemetry.cpp:2: race includes hud, a higher layer"},
        PlantCase{"ProgressIncludesVehicles", "progress/settings.h",
                  "  #  include \"vehicles/bike_catalog.h\"", 1,
                  "progress/settings.h:2: progress includes vehicles"},
        PlantCase{"ASceneSubfolderIncludesTheApp", "scenes/race/camera.cpp",
                  "#include \"app/options.h\"", 1, "scenes/race/camera.cpp:2: scenes includes app"},
        PlantCase{"AFolderWithNoLayer", "physics/world.cpp", "#include \"platform/engine.h\"", 1,
                  "physics/: a folder with no layer"}),
    case_names::ByCaseName());

TEST(IncludeLayers, AMissingSourceFolderIsAnErrorNotAPass) {
    const CheckRun run = check("/nonexistent/throttle-src");
    // A status other than 0 keeps a mistyped path from looking like a clean tree, and 2 sets it
    // apart from a forbidden include, which gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no source folder"), std::string::npos) << run.output;
}

}  // namespace
