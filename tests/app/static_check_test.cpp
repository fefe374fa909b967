// The mutable-static check: the game's own folders pass it, and a small tree with one
// declaration planted in it passes or fails as the two lifetimes say, naming the static.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../case_names.h"
#include "../support/run_game.h"
#include "../support/unreadable_files.h"

namespace {

namespace fs = std::filesystem;
using case_names::caseName;
using case_names::PrintTo;

// THROTTLE_SOURCE_DIR is a macro holding a string literal, so the script is found through the
// source tree and not through the folder the tests run in.
const std::string SCRIPT = std::string(THROTTLE_SOURCE_DIR) + "/scripts/check_statics.sh";

struct CheckRun {
    int status = -1;
    std::string output;
};

// The arguments join the script path as one command line, so a caller must quote its own paths. An
// empty string gives the script no arguments, which is how the game's own folders are checked.
CheckRun check(const std::string& args) {
    const auto [status, output] = test_support::runCommand(SCRIPT + " " + args);
    return {status, output};
}

// A stream does not create missing folders, so the parent comes first. The temporary stream closes
// at the end of its statement, which puts the text on disk before the script reads it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(StaticCheck, TheGamesOwnFoldersKeepTheirStateInTheTwoLifetimes) {
    const CheckRun run = check("");
    EXPECT_EQ(run.status, 0) << run.output;
}

// A status of 0 means the tree passes and 1 means a static was reported; 2 is kept for a check
// that could not run.
struct PlantCase {
    const char* name;
    const char* file;  // under the source root
    const char* text;  // what is planted there
    int status;
    const char* printed;  // a piece of what the check prints; empty: nothing in particular
};

class PlantedStatic : public ::testing::TestWithParam<PlantCase> {};

TEST_P(PlantedStatic, PassesOrNamesTheStatic) {
    const PlantCase& c = GetParam();
    test_support::TempDir dir("throttle-statics");
    // Planted in every case, so the passing ones also show that RunState's own static is accepted.
    write(dir.path() / "progress/run_state.h", "struct RunState { static RunState current; };\n");
    // An entry ties a name to one file: meshes passes in content/cache.h and is still reported in
    // content/other.h.
    write(dir.path() / "allow.txt", "# cached\ncontent/cache.h: meshes  rebuilt on demand\n");
    write(dir.path() / c.file, std::string("#pragma once\n") + c.text + "\n");
    // The source root goes first and the allow list second, each in single quotes so that a space
    // in the path does not split it.
    const CheckRun run =
        check("'" + dir.path().string() + "' '" + (dir.path() / "allow.txt").string() + "'");
    EXPECT_EQ(run.status, c.status) << run.output;
    // Searching for an empty string gives position 0, so a case with nothing in printed rests on
    // its status alone.
    EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedStatic,
    ::testing::Values(
        PlantCase{"AClassStatic", "vehicles/bike.h", "    static inline int crashCount = 0;", 1,
                  "vehicles/bike.h:2: mutable static 'crashCount'"},
        PlantCase{"AFunctionLocalStatic", "hud/gauge.cpp",
                  "void draw() {\n    static float last;\n}", 1,
                  "hud/gauge.cpp:3: mutable static 'last'"},
        PlantCase{"AnObjectPointer", "menus/shop.h", "    static inline Shop* agent = nullptr;", 1,
                  "'agent'"},
        PlantCase{"AHookWhoseInitialiserFollowsOnTheNextLine", "race/screens.h",
                  "    static inline std::function<void(int rank)> finishTime =\n        nullptr;",
                  1, "'finishTime'"},
        PlantCase{
            "AReferenceIntoTheRaceSceneState", "vehicles/player.h",
            "    static inline int& sideHitFlag =\n        RaceSceneState::current.sideHitFlag;", 0,
            "every mutable static"},
        PlantCase{"AReferenceIntoTheRunState", "race/game_play.h",
                  "    static inline bool& enabled = RunState::current.autopilot;", 0, ""},
        PlantCase{"AReferenceIntoTheMenuSceneState", "menus/shop.h",
                  "    static inline Shop*& agent = MenuSceneState::current.shop;", 0, ""},
        PlantCase{"AReferenceIntoTheInterfaceState", "ui/button_listener.h",
                  "    static inline int& isSomeoneSelected =\n"
                  "        InterfaceState::current.someoneSelected;",
                  0, ""},
        PlantCase{"AReferenceToAnythingElse", "race/game_play.h",
                  "    static inline int& gameTime = someClock.seconds;", 1, "'gameTime'"},
        PlantCase{"ConstantsAndFunctions", "race/units.h",
                  "    static constexpr int LAPS = 3;\n    static const int SIZE;\n"
                  "    static inline const Color RED{1, 0, 0, 1};\n    static int raceLevel();\n"
                  "    static Tween& move(GameObject* owner,\n    static_assert(true);",
                  0, ""},
        PlantCase{"TheEnginesOwn", "platform/time.h", "    static inline float deltaTime = 0;", 0,
                  ""},
        PlantCase{"ANameOnTheAllowList", "content/cache.h",
                  "    static std::map<std::string, Mesh> meshes;", 0, ""},
        PlantCase{"AnAllowedNameInAnotherFile", "content/other.h",
                  "    static std::map<std::string, Mesh> meshes;", 1, "'meshes'"}),
    case_names::ByCaseName());

// Status 2 keeps a mistyped folder apart from a tree in which no mutable static was found.
TEST(StaticCheck, AMissingSourceFolderIsAnErrorNotAPass) {
    const CheckRun run = check("/nonexistent/throttle-src");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no source folder"), std::string::npos) << run.output;
}

}  // namespace
