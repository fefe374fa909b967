// The command line: values, errors and the store hand-over through the real executable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"

namespace {

std::optional<int> parse(std::vector<std::string> args, app::AppOptions& o,
                         std::string* errText = nullptr) {
    args.insert(args.begin(), "throttle-rush");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    auto r = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, out, err);
    if (errText) *errText = err.str();
    return r;
}

TEST(CommandLineTest, BadFlagsAndValuesExitWithStatusTwoAndAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames", "ten"},
        {"--frames", "-3"},
        {"--seconds", "0"},
        {"--fixed-dt", "0"},
        {"--set", "NoEquals"},
        {"--set", "=5"},
        {"--set-str", "x"},
        {"--screenshot", "60"},
        {"--screenshot", "zero:shot.png"},
        {"--window", "big"},
        {"--fps-cap", "-1"},
        {"--input-script", "/no/such/file"},
        {"--telemetry-every", "0"},
        {"--render-scale", "0.4"},
        {"--render-scale", "1.5"},
        {"--render-scale", "half"},
    };
    for (const auto& args : bad) {
        app::AppOptions o;
        std::string err;
        auto r = parse(args, o, &err);
        ASSERT_TRUE(r.has_value()) << args[0];
        EXPECT_EQ(*r, 2) << args[0];
        EXPECT_NE(err.find("throttle-rush:"), std::string::npos) << args[0];
    }
}

TEST(CommandLineTest, GoodOptionsAreTaken) {
    app::AppOptions o;
    auto r = parse({"--headless", "--scene", "GamePlay", "--set", "GameType=1", "--set-str",
                    "PlayerName=7", "--seed", "9", "--frames", "61", "--screenshot", "60:a.png",
                    "--window", "800x600", "--render-scale", "0.75"},
                   o);
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "GamePlay");
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[1].key, "PlayerName");
    EXPECT_TRUE(o.settings[1].forceString);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 61);
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].frame, 60);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_FLOAT_EQ(o.renderScale, 0.75f);
}

TEST(CommandLineTest, SetValuesAreClassifiedByTheirText) {
    using app::ValueKind;
    const std::pair<const char*, ValueKind> cases[] = {
        {"7", ValueKind::Int},
        {"-12", ValueKind::Int},
        {"0", ValueKind::Int},
        {"2.5", ValueKind::Float},
        {"-0.25", ValueKind::Float},
        {".5", ValueKind::Float},
        {"1e3", ValueKind::Float},
        {"Ann", ValueKind::String},
        {"", ValueKind::String},
        {"7a", ValueKind::String},
        {"99999999999", ValueKind::String},
        {"nan", ValueKind::String},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(app::classifyValue(text), kind) << text;
}

#ifdef THROTTLE_EXE
std::pair<int, std::string> run(const std::string& args) {
    const std::string cmd = std::string(THROTTLE_EXE) + " " + args + " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p)) output += buf.data();
    const int status = pclose(p);
    return {WEXITSTATUS(status), output};
}

TEST(ExecutableTest, SetValuesReachTheStoreAndDumpSortedWithKinds) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("throttle-cli-test-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(store);
    auto [rc1, out1] = run(
        "--headless --scene Nowhere --set SelectedLevel=7 --set Speed=1.5 --set-str PlayerName=42 "
        "--set Name=Ann --frames 1 --store " +
        store.string());
    EXPECT_EQ(rc1, 0) << out1;
    auto [rc2, dump] = run("--store " + store.string() + " --dump-store");
    EXPECT_EQ(rc2, 0);
    EXPECT_EQ(
        dump,
        "Name\tstring\tAnn\nPlayerName\tstring\t42\nSelectedLevel\tint\t7\nSpeed\tfloat\t1.5\n");
    std::filesystem::remove(store);
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ExecutableTest, ARaceWithTheSameSeedRepeatsToTheBit) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    std::string rows[2];
    for (int i = 0; i < 2; ++i) {
        const auto store = dir / ("throttle-repeat-" + tag + "-" + std::to_string(i) + ".db");
        const auto csv = dir / ("throttle-repeat-" + tag + "-" + std::to_string(i) + ".csv");
        std::filesystem::remove(store);
        auto [rc, out] =
            run("--headless --scene GamePlay --set GameType=1 --set SelectedLevel=4 "
                "--autopilot --seed 7 --seconds 40 --store " +
                store.string() + " --telemetry " + csv.string());
        EXPECT_EQ(rc, 0) << out;
        rows[i] = readAll(csv);
        std::filesystem::remove(store);
        std::filesystem::remove(csv);
    }
    EXPECT_GT(rows[0].size(), 1000u);
    EXPECT_EQ(rows[0], rows[1]);
}

// Don't-show-again lasts as long as the game runs: the next start of the game shows the card
// again, although both runs share the saved store.
TEST(ExecutableTest, TheHelpCardComesBackWhenTheGameStartsAgain) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    const auto store = dir / ("throttle-help-" + tag + ".db");
    const auto script = dir / ("throttle-help-" + tag + ".txt");
    std::filesystem::remove(store);
    // The card's don't-show-again button, at the default 1280 x 720, once the card is open.
    std::ofstream(script) << "90 pointer down 805 192\n91 pointer up\n";
    const std::string race = "--headless --scene GamePlay --store " + store.string() + " --log - ";
    auto [rc1, first] = run(race + "--set GameType=3 --set SelectedLevel=2 --frames 200 " +
                            "--input-script " + script.string());
    EXPECT_EQ(rc1, 0) << first;
    EXPECT_NE(first.find("GameType 3"), std::string::npos) << "don't show again was clicked";
    auto [rc2, second] = run(race + "--frames 30");
    EXPECT_EQ(rc2, 0) << second;
    EXPECT_NE(second.find("Inside showHelpPopUp 2"), std::string::npos) << second;
    std::filesystem::remove(store);
    std::filesystem::remove(script);
}

TEST(ExecutableTest, BadFlagExitsTwo) {
    auto [rc, out] = run("--no-such-flag");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(out.find("--no-such-flag"), std::string::npos);
}
#endif

}  // namespace
