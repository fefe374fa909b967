// The options through the real executable: what a player changes on the screen is what the
// next run starts with, and a screen flag on the command line holds for its run only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_game.h"

#ifdef THROTTLE_EXE
namespace {

namespace fs = std::filesystem;
using test_support::runGame;

class SettingsRestartTest : public ::testing::Test {
  protected:
    SettingsRestartTest() {
        dir = fs::temp_directory_path() / ("throttle-settings-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SettingsRestartTest() override { fs::remove_all(dir); }
    std::string store() const { return (dir / "progress.db").string(); }
    fs::path dir;
};

// At 1280 x 720 the screen's music "-" is at (458, 578) and its frame cap at (533, 398); the
// jump's first key at (824, 382).
constexpr char CHANGES[] =
    "10 pointer down 458 578\n11 pointer up\n"
    "20 pointer down 533 398\n21 pointer up\n"
    "30 pointer down 824 382\n31 pointer up\n"
    "40 press K\n41 release K\n";

TEST_F(SettingsRestartTest, WhatTheScreenChangedIsWhatTheNextRunStartsWith) {
    const fs::path script = dir / "changes.txt";
    std::ofstream(script) << CHANGES;
    auto [rc1, out1] = runGame("--headless --scene Options --frames 60 --store " + store() +
                               " --input-script " + script.string());
    ASSERT_EQ(rc1, 0) << out1;
    auto [rc2, out2] = runGame("--headless --frames 1 --log - --store " + store());
    ASSERT_EQ(rc2, 0) << out2;
    EXPECT_NE(out2.find("Settings: music 90 %, effects 100 %, window, frame cap 120"),
              std::string::npos)
        << out2;
    auto [rc3, out3] = runGame("--dump-store --store " + store());
    EXPECT_NE(out3.find("KeysJump\tstring\tK,-"), std::string::npos) << out3;
}

TEST_F(SettingsRestartTest, AScreenFlagHoldsForItsRunAndLeavesTheSavedOption) {
    auto [rc1, out1] = runGame(
        "--headless --frames 1 --log - --fps-cap 30 --fullscreen --set "
        "FrameCap=120 --store " +
        store());
    ASSERT_EQ(rc1, 0) << out1;
    EXPECT_NE(out1.find("full screen, frame cap 30"), std::string::npos) << out1;
    auto [rc2, out2] = runGame("--dump-store --store " + store());
    EXPECT_NE(out2.find("FrameCap\tint\t120"), std::string::npos) << out2;
    EXPECT_EQ(out2.find("FullScreen"), std::string::npos) << out2;
}

}  // namespace
#endif
