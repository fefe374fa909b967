// The desktop keys: F3 toggles the frame-rate read-out, F12 says plainly when there is no
// picture to save, and the pictures folder follows the XDG rules.
#include "ui/desktop_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine.h"
#include "platform/input.h"

namespace tr {
namespace {

namespace fs = std::filesystem;

class FrameRateAndScreenshotKeys : public ::testing::Test {
  protected:
    void play(const std::string& script) {
        std::string error;
        auto s = std::make_shared<eng::InputScript>();
        ASSERT_TRUE(s->parse(script, error)) << error;
        engine.setInputScript(s);
    }
    // Declared before `keys`, so the engine is already built when install() runs.
    eng::Engine engine;
    DesktopKeys& keys = DesktopKeys::install();
};

TEST_F(FrameRateAndScreenshotKeys, F3ShowsTheFrameRateAndHidesItAgain) {
    play("2 press F3\n3 release F3\n80 press F3\n81 release F3");
    // The read-out is switched on in frame 2, and the remaining frames last over a second at 1/60
    // s each, time for it to show a rate.
    engine.runFrames(70);
    ASSERT_TRUE(keys.fpsLabel->gameObject().activeSelf());
    EXPECT_EQ(keys.fpsLabel->text, "60 fps");  // headless frames are a fixed 1/60 s
    // Frames 71 to 82 take in the second press at 80 and its release at 81.
    engine.runFrames(12);
    EXPECT_FALSE(keys.fpsLabel->gameObject().activeSelf());
}

TEST_F(FrameRateAndScreenshotKeys, F12WithoutAWindowSaysThereIsNoScreenshot) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("throttle-pics-" + std::to_string(getpid()));
    setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    play("2 press F12\n3 release F12");
    engine.runFrames(4);
    // Cleared before the checks, because a failed ASSERT_TRUE leaves the test at once and the
    // variable would stay set for later tests in this process.
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_TRUE(keys.noticeLabel->gameObject().activeSelf());
    EXPECT_EQ(keys.noticeLabel->text, "No screenshot: nothing is drawn in this run");
    fs::remove_all(dir);
}

struct PicturesCase {
    const char* name;
    const char* env;       // XDG_PICTURES_DIR, or null
    const char* userDirs;  // the line in user-dirs.dirs, or null
    std::string expected;  // "~" stands for HOME
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const PicturesCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturesFolder : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesFolder, FollowsTheXdgRules) {
    const PicturesCase& c = GetParam();
    const fs::path home = fs::temp_directory_path() / ("throttle-home-" + std::to_string(getpid()));
    fs::create_directories(home / ".config");
    // The unnamed stream closes at the end of the statement, so the line is on disk before the
    // lookup. A null leaves the file out altogether.
    if (c.userDirs) std::ofstream(home / ".config" / "user-dirs.dirs") << c.userDirs << "\n";
    // Copied into a string, since the pointer getenv gives may no longer be good after the setenv
    // below.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    // Under the XDG rules the settings folder is then HOME/.config, where the file above was
    // written.
    unsetenv("XDG_CONFIG_HOME");
    if (c.env)
        setenv("XDG_PICTURES_DIR", c.env, 1);
    else
        unsetenv("XDG_PICTURES_DIR");
    const std::string got = DesktopKeys::picturesDirectory();
    // HOME is put back before the comparison, so a failing case does not pass the temporary home
    // on to the next.
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(home);
    std::string expected = c.expected;
    // Only a leading "~" is replaced: "~/Bilder" becomes the temporary home plus "/Bilder", while
    // "/srv/shots" is compared as it stands.
    if (expected.rfind("~", 0) == 0) expected = home.string() + expected.substr(1);
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PicturesFolder,
    ::testing::Values(PicturesCase{"TheEnvironmentWins", "/srv/shots",
                                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/shots"},
                      PicturesCase{"UserDirsWithHome", nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
                                   "~/Bilder"},
                      PicturesCase{"ARelativeValueIsIgnored", "shots", nullptr, "~/Pictures"},
                      PicturesCase{"NothingSetGivesPictures", nullptr, nullptr, "~/Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr
