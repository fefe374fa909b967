// The command line: values, errors and the store hand-over through the real executable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../case_names.h"
#include "../support/bound_child.h"
#include "../support/csv_columns.h"
#include "../support/run_game.h"
#include "app/app.h"
#include "app/options.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "scenes/registry.h"

namespace {

// Checks the command line at two levels. The first tests call the parser, the value classifier and
// the store dump inside this process, mostly through parse(), where an empty result means the
// options were taken and a number is the status to exit with. The tests under THROTTLE_EXE start
// the real game through run() and judge it by its exit status, its output and the files it leaves.
// Saved state passes from one run to the next through a shared --store path. Process ids or
// mkdtemp in the temporary names keep test processes running side by side apart.
std::optional<int> parse(std::vector<std::string> args, app::AppOptions& o,
                         std::string* errText = nullptr) {
    // The program name goes in before any pointer is taken, because an insert afterwards could
    // move the strings and leave argv pointing at freed memory.
    args.insert(args.begin(), "throttle-rush");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    auto r = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, out, err);
    // Only the error stream is handed back, so a message sent to the ordinary output would fail
    // the checks that look for it.
    if (errText) *errText = err.str();
    return r;
}

TEST(CommandLineTest, BadFlagsAndValuesExitWithStatusTwoAndAMessage) {
    // Each inner list is one whole command line. Several sit just outside what GoodOptionsAreTaken
    // accepts: "Board" differs from the accepted "board" only in its capital, and "800x600x2" is a
    // good size with something left over at the end.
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
        {"--window", "9x600"},
        {"--window", "800x600x2"},
        {"--fps-cap", "-1"},
        {"--input-script", "/no/such/file"},
        {"--telemetry-every", "0"},
        {"--render-scale", "0.4"},
        {"--render-scale", "1.5"},
        {"--render-scale", "half"},
        {"--level-flow", "Board"},
        {"--level-flow", ""},
        {"--ads", "on"},
        {"--ads", ""},
    };
    for (const auto& args : bad) {
        // Fresh options for each case, so that nothing an earlier command line set can influence
        // the next.
        app::AppOptions o;
        std::string err;
        auto r = parse(args, o, &err);
        // Reading an empty optional is undefined, so the test stops here if the parser accepted a
        // bad command line.
        ASSERT_TRUE(r.has_value()) << args[0];
        EXPECT_EQ(*r, 2) << args[0];
        EXPECT_NE(err.find("throttle-rush:"), std::string::npos) << args[0];
    }
}

// One refused number: the flag and its value are passed as two separate arguments, and both are
// looked for in the message.
struct NumberCase {
    const char* name;
    const char* flag;
    const char* value;
};

std::string caseName(const NumberCase& c) {
    return c.name;
}
// GoogleTest finds PrintTo by the namespace of its argument, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << caseName(c);
}

class RunNumberTest : public ::testing::TestWithParam<NumberCase> {};

// NaN, infinities, negatives and values that do not fit are refused, never wrapped or kept.
TEST_P(RunNumberTest, ValueThatDoesNotFitExitsWithStatusTwoNamingTheFlag) {
    app::AppOptions o;
    std::string err;
    const auto r = parse({GetParam().flag, GetParam().value}, o, &err);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, 2);
    EXPECT_NE(err.find(GetParam().flag), std::string::npos) << err;
    // The value must appear in single quotes as it was typed. For --frames 2.5 the message has to
    // hold both --frames and '2.5'.
    EXPECT_NE(err.find(std::string("'") + GetParam().value + "'"), std::string::npos) << err;
}

// Several values lie just past a limit that RunNumbersAtTheirLimitsAreTaken accepts: 2147483648 is
// one more than the largest 32-bit int, and 18446744073709551616 is 2 to the power 64, one more
// than the largest 64-bit seed. 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, so plain narrowing would turn it into infinity.
INSTANTIATE_TEST_SUITE_P(
    Values, RunNumberTest,
    ::testing::Values(NumberCase{"SecondsNan", "--seconds", "nan"},
                      NumberCase{"SecondsInfinity", "--seconds", "inf"},
                      NumberCase{"SecondsNegative", "--seconds", "-5"},
                      NumberCase{"SecondsBeyondFloat", "--seconds", "1e39"},
                      NumberCase{"SecondsText", "--seconds", "soon"},
                      NumberCase{"FramesBeyondInt", "--frames", "2147483648"},
                      NumberCase{"FramesFraction", "--frames", "2.5"},
                      NumberCase{"FramesNan", "--frames", "nan"},
                      NumberCase{"FixedDtNan", "--fixed-dt", "nan"},
                      NumberCase{"FixedDtInfinity", "--fixed-dt", "inf"},
                      NumberCase{"FixedDtNegative", "--fixed-dt", "-0.01"},
                      NumberCase{"FixedDtAboveOneSecond", "--fixed-dt", "1.5"},
                      NumberCase{"SeedNegative", "--seed", "-1"},
                      NumberCase{"SeedTwentyNines", "--seed", "99999999999999999999"},
                      NumberCase{"SeedOnePastSixtyFourBits", "--seed", "18446744073709551616"},
                      NumberCase{"SeedDecimal", "--seed", "1e3"},
                      NumberCase{"WindowBeyondTheLargestSide", "--window", "99999x720"},
                      NumberCase{"RenderScaleNan", "--render-scale", "nan"},
                      NumberCase{"RenderScaleInfinity", "--render-scale", "inf"}),
    case_names::ByCaseName());

// The accepting side of the limits in RunNumberTest. A change to any range in the parser should
// move a value here together with its refused neighbour there.
TEST(CommandLineTest, RunNumbersAtTheirLimitsAreTaken) {
    app::AppOptions o;
    const auto r = parse({"--seed", "18446744073709551615", "--frames", "2147483647", "--seconds",
                          "0.5", "--fixed-dt", "1", "--render-scale", "0.5"},
                         o);
    EXPECT_FALSE(r.has_value());
    // Compared as a whole number, digit for digit: a seed that passed through a double on its way
    // would be rounded and no longer match.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.frames, 2147483647);
    EXPECT_FLOAT_EQ(o.seconds, 0.5f);
    EXPECT_FLOAT_EQ(o.fixedDt, 1.0f);
    // The options record that --fixed-dt was present as well as its value, since the value alone
    // cannot show whether it was typed.
    EXPECT_TRUE(o.fixedDtGiven);
    EXPECT_FLOAT_EQ(o.renderScale, 0.5f);
}

TEST(CommandLineHelp, PlayersOptionsComeBeforeTheDevelopersAndEveryListedSceneExists) {
    const char* argv[] = {"throttle-rush", "--help"};
    app::AppOptions o;
    std::ostringstream out, err;
    // Help is a finished run, so the parser gives status 0 rather than an empty result, and the
    // text goes to the ordinary output.
    EXPECT_EQ(app::parseCommandLine(2, argv, o, out, err), 0);
    const std::string help = out.str();
    const auto play = help.find("Playing:"), dev = help.find("Developer and testing:");
    // npos is the largest size_t, so without these two checks a missing developer heading would
    // let the --store comparison below pass.
    ASSERT_NE(play, std::string::npos) << help;
    ASSERT_NE(dev, std::string::npos) << help;
    EXPECT_LT(play, help.find("--window WxH")) << help;
    EXPECT_LT(help.find("--store PATH"), dev) << help;
    EXPECT_LT(dev, help.find("--headless")) << help;
    EXPECT_LT(dev, help.find("--dev-unlock-levels")) << help;
    // Every option says what it takes; none is a bare type name.
    EXPECT_EQ(help.find(" TEXT"), std::string::npos) << help;
    EXPECT_EQ(help.find(":FILE"), std::string::npos) << help;
    // A window's seed comes from the clock and the frame cap from the saved options: neither
    // shows a fixed default that a player would read as holding for every run.
    for (const char* fixed : {"--seed N=", "--fps-cap N="})
        EXPECT_EQ(help.find(fixed), std::string::npos) << fixed << "\n" << help;

    // The scene registry is shared by the whole process. It is emptied first so that only what
    // registerAllScenes adds can satisfy the lookups, and emptied again at the end so that later
    // tests do not inherit those scenes.
    eng::Scenes::clearRegistry();
    scenes::registerAllScenes();
    // Holds everything from the first --scene to the end of the help, so a scene name is found
    // even when the list wraps onto further lines.
    const std::string sceneLine = help.substr(help.find("--scene"));
    for (const std::string& name : app::startableScenes()) {
        EXPECT_TRUE(eng::Scenes::has(name)) << name;
        EXPECT_NE(sceneLine.find(name), std::string::npos) << name;
    }
    eng::Scenes::clearRegistry();
}

TEST(CommandLineTest, GoodOptionsAreTaken) {
    app::AppOptions o;
    // Many options share one command line, which also shows that they do not disturb each other.
    auto r = parse({"--headless", "--scene", "GamePlay", "--set", "GameType=1", "--set-str",
                    "PlayerName=7", "--seed", "9", "--frames", "61", "--screenshot", "60:a.png",
                    "--window", "800x600", "--render-scale", "0.75", "--level-flow", "board"},
                   o);
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "GamePlay");
    // Settings from --set and --set-str land in one list in the order given, so index 1 is
    // PlayerName. Its value 7 would be classified as an int; forceString is what keeps it text.
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[1].key, "PlayerName");
    EXPECT_TRUE(o.settings[1].forceString);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.frames, 61);
    ASSERT_EQ(o.screenshots.size(), 1u);
    // The part of "60:a.png" before the colon is the frame. The refused "60" and "zero:shot.png"
    // above show that both parts are needed and that the frame must be a number.
    EXPECT_EQ(o.screenshots[0].frame, 60);
    EXPECT_EQ(o.windowWidth, 800);
    EXPECT_FLOAT_EQ(o.renderScale, 0.75f);
    EXPECT_EQ(o.levelFlow, "board");
}

TEST(CommandLineTest, SetValuesAreClassifiedByTheirText) {
    using app::ValueKind;
    // A text counts as a number only when all of it reads as one, so "7a", "1e" and "1.5.2" are
    // strings. 99999999999 is past a 32-bit int and becomes a string instead of falling back to a
    // float, which would round its digits. "nan" stays text too, although the standard conversion
    // functions accept it.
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
        {"+3", ValueKind::Int},
        {"1.", ValueKind::Float},
        {"-.5e-3", ValueKind::Float},
        {"1e", ValueKind::String},
        {".", ValueKind::String},
        {"1.5.2", ValueKind::String},
        // decimals a float cannot hold stay text rather than turning into 0 or infinity
        {"1e-50", ValueKind::String},
        {"4e38", ValueKind::String},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(app::classifyValue(text), kind) << text;
}

// The raw text is a std::string because the Nul case holds a zero byte, where a plain C string
// would end.
struct EscapeCase {
    const char* name;
    std::string raw;
    std::string dumped;
};

std::string caseName(const EscapeCase& c) {
    return c.name;
}
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << caseName(c);
}

class DumpEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(DumpEscapeTest, ControlCharactersAndBackslashAreEscaped) {
    // The backslash has to be escaped along with the control characters, or a real tab and a typed
    // backslash followed by t would look the same in the dump. The tab gives \t and the typed pair
    // gives \\t.
    EXPECT_EQ(app::escapeDumpField(GetParam().raw), GetParam().dumped);
}

// The Nul case passes the length 3 explicitly, since a string built from the literal alone would
// stop after "a". Bytes above 0x7f pass through untouched, so the two bytes of an accented letter
// stay readable.
INSTANTIATE_TEST_SUITE_P(
    Fields, DumpEscapeTest,
    ::testing::Values(EscapeCase{"Plain", "Ana 7", "Ana 7"}, EscapeCase{"Tab", "a\tb", "a\\tb"},
                      EscapeCase{"Newline", "a\nb", "a\\nb"},
                      EscapeCase{"CarriageReturn", "a\rb", "a\\rb"},
                      EscapeCase{"Backslash", "C:\\saves\\n", "C:\\\\saves\\\\n"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"Escape", "\x1b[31m", "\\x1b[31m"},
                      EscapeCase{"Delete", "\x7f", "\\x7f"},
                      EscapeCase{"Utf8Unchanged", "l\xC3\xA9vel", "l\xC3\xA9vel"}),
    case_names::ByCaseName());

// A string value shaped like a second dump line stays one line, so no key can be forged.
TEST(StoreDump, AValueWithATabAndNewlineCannotForgeASecondKey) {
    // The store is shared by the whole process and the dump is compared in full, so any key left
    // by another test would fail this one. The last line clears it again for the tests that
    // follow.
    eng::SavedStore::deleteAll();
    // Written out unescaped, this value would end its row after Bob and start a second one that
    // reads as TotalCoins, int, 999999.
    eng::SavedStore::setString("PlayerName", "Bob\nTotalCoins\tint\t999999");
    // Keys go through the same escaping as values, since a raw tab in a key would shift the
    // columns of its row.
    eng::SavedStore::setString("Tab\tKey", "x");
    std::ostringstream out;
    app::dumpStore(out);
    EXPECT_EQ(out.str(),
              "PlayerName\tstring\tBob\\nTotalCoins\\tint\\t999999\nTab\\tKey\tstring\tx\n");
    eng::SavedStore::deleteAll();
}

#ifdef THROTTLE_EXE
// Gives the exit status and the captured text. The tests below look for refusal messages in that
// text, so it has to include the error stream.
std::pair<int, std::string> run(const std::string& args) {
    return test_support::runGame(args);
}

TEST(ExecutableTest, SetValuesReachTheStoreAndDumpSortedWithKinds) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("throttle-cli-test-" + std::to_string(getpid()) + ".db");
    // A file left by an interrupted run with the same process id would add rows to a dump that is
    // compared in full. Removing a path that does not exist is not an error.
    std::filesystem::remove(store);
    auto [rc1, out1] = run(
        "--headless --scene Nowhere --set SelectedLevel=7 --set Speed=1.5 --set-str PlayerName=42 "
        "--set Name=Ann --frames 1 --store " +
        store.string());
    EXPECT_EQ(rc1, 0) << out1;
    // A second process can know the values only from the file, so this shows that the first run
    // saved them before it ended.
    auto [rc2, dump] = run("--store " + store.string() + " --dump-store");
    EXPECT_EQ(rc2, 0);
    // The rows come out in key order, not in the order of the flags: Name was set last and is
    // listed first. PlayerName stays a string because of --set-str, although 42 reads as an int.
    EXPECT_EQ(
        dump,
        "Name\tstring\tAnn\nPlayerName\tstring\t42\nSelectedLevel\tint\t7\nSpeed\tfloat\t1.5\n");
    std::filesystem::remove(store);
}

TEST(ExecutableTest, AForgedDumpLineInAStringValueStaysInsideItsKey) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("throttle-cli-forge-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(store);
    // The shell builds the hostile value: printf turns the \n and \t it receives into a real
    // newline and real tabs, and the double quotes around $(...) keep the result one argument.
    auto [rc1, out1] = run("--headless --scene Nowhere --frames 1 --store " + store.string() +
                           " --set-str \"PlayerName=$(printf 'Bob\\nTotalCoins\\tint\\t999999')\"");
    EXPECT_EQ(rc1, 0) << out1;
    auto [rc2, dump] = run("--store " + store.string() + " --dump-store");
    EXPECT_EQ(rc2, 0);
    EXPECT_EQ(dump, "PlayerName\tstring\tBob\\nTotalCoins\\tint\\t999999\n");
    std::filesystem::remove(store);
}

std::string readAll(const std::filesystem::path& p);

// A store file that cannot be written: the game still runs (exit 0) and says why on its error
// stream, and --dump-store lists the saved values; the file stays as it was.
TEST(ExecutableTest, AReadOnlyStoreStillRunsAndDumps) {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/throttle-cli-readonly.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string store = (dir / "progress.db").string();
    // The first run creates the store while it can still be written, leaving GameType=3 as the
    // value the later runs must find.
    auto [rc0, out0] =
        run("--headless --scene Nowhere --frames 1 --set GameType=3 --store " + store);
    ASSERT_EQ(rc0, 0) << out0;
    // This replaces the whole mode, leaving read permission for the owner and nothing else.
    std::filesystem::permissions(store, std::filesystem::perms::owner_read);
    const std::string before = readAll(store);
    // The callback writes name=value lines, which come back as text and are looked up by name
    // below. A true comparison is therefore expected as "1" and an exit status of zero as "0".
    const test_support::Report report = test_support::runBound(dir, [&](std::ostream& out) {
        // This run asks for GameType=4 on purpose. The dump after it must still show 3, which
        // proves the new value did not reach the file.
        auto [rc1, ride] =
            run("--headless --scene Nowhere --frames 1 --set GameType=4 --store " + store);
        auto [rc2, dump] = run("--dump-store --store " + store);
        out << "rideStatus=" << rc1
            << "\nrideSaid=" << (ride.find("cannot be saved") != std::string::npos)
            << "\ndumpStatus=" << rc2
            << "\ndumpHasValue=" << (dump.find("GameType\tint\t3\n") != std::string::npos) << "\n";
    });
    EXPECT_EQ(report.at("rideStatus"), "0");
    EXPECT_EQ(report.at("rideSaid"), "1");
    EXPECT_EQ(report.at("dumpStatus"), "0");
    EXPECT_EQ(report.at("dumpHasValue"), "1");
    EXPECT_EQ(readAll(store), before);
    std::filesystem::remove_all(dir);
}

// A file that cannot be opened gives an empty string and no error, so two missing files compare
// equal. Where that matters, check the size as well, as the repeated race does.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A window started without --seed draws its seed from the clock and says so, so two starts
// meet different grids; a headless run, or a --seed, keeps the seed it was given.
TEST(ExecutableTest, OnlyAWindowWithoutASeedDrawsItFromTheClock) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("throttle-seed-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Starts with a space because it is appended directly to each test's own arguments. --log -
    // sends the log to the captured output, where the seed line is looked for.
    const std::string common =
        " --scene Nowhere --frames 2 --log - --store " + (dir / "progress.db").string();
    // The game inherits these variables, so they must be set before the first run. They let a
    // window open without a display or a sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Cuts the seed out of the log as text. From "Random: seed 123 from the clock" it takes what
    // lies between the mark and the next space, giving "123". If the line is absent or does not
    // mention the clock, said becomes false and the result is empty.
    const auto clockSeed = [&](const std::string& args, bool& said) {
        auto [rc, out] = run(args + common);
        EXPECT_EQ(rc, 0) << out;
        const std::string mark = "Random: seed ";
        const auto at = out.find(mark);
        said = at != std::string::npos && out.find("from the clock", at) != std::string::npos;
        return said ? out.substr(at + mark.size(),
                                 out.find(' ', at + mark.size()) - at - mark.size())
                    : std::string();
    };
    bool said = false;
    clockSeed("--headless", said);
    EXPECT_FALSE(said) << "a headless run keeps the fixed seed";
    clockSeed("--seed 5", said);
    EXPECT_FALSE(said) << "--seed fixes a window's seed";
    const std::string first = clockSeed("", said);
    EXPECT_TRUE(said);
    const std::string second = clockSeed("", said);
    EXPECT_TRUE(said);
    // Both seeds are known to be present by now, so two empty strings cannot be what is compared.
    EXPECT_NE(first, second);
    // Put back so that games started by later tests do not inherit the off-screen and dummy
    // drivers.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(dir);
}

TEST(ExecutableTest, ARaceWithTheSameSeedRepeatsToTheBit) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    std::string rows[2];
    for (int i = 0; i < 2; ++i) {
        // Each ride gets a store of its own; progress saved by the first could otherwise change
        // the second.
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
    // Guards the comparison below, which two empty files would also pass.
    EXPECT_GT(rows[0].size(), 1000u);
    EXPECT_EQ(rows[0], rows[1]);
}

// A headless run is laid out for the window asked for: a tap where a tall window puts the
// pause button pauses the race there, and misses every button at the default 1280 x 720.
TEST(ExecutableTest, AHeadlessRunLaysTheRaceOutForTheWindowAskedFor) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    const auto script = dir / ("throttle-tall-" + tag + ".txt");
    // The pause button of a 540 x 960 window, once the countdown is over.
    std::ofstream(script) << "300 pointer down 454 458\n301 pointer up\n";
    // The same tap at 454, 458 is played in both windows, and only the layout decides whether it
    // lands on the button. The script's temporary stream has closed by now, so the game reads a
    // complete file.
    for (const auto& [window, paused] : {std::pair{"540x960", "1"}, {"1280x720", "0"}}) {
        const auto store = dir / ("throttle-tall-" + tag + ".db");
        const auto csv = dir / ("throttle-tall-" + tag + ".csv");
        std::filesystem::remove(store);
        // The tap comes at frame 300 and the run goes on to 330 with a telemetry row every 10
        // frames, so the last row shows the state after the tap.
        auto [rc, out] = run(std::string("--headless --window ") + window +
                             " --scene GamePlay --set GameType=1 --set SelectedLevel=1 "
                             "--frames 330 --telemetry-every 10 --store " +
                             store.string() + " --telemetry " + csv.string() + " --input-script " +
                             script.string());
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(test_support::lastCsvValue(readAll(csv), "isPaused"), paused) << window;
        std::filesystem::remove(store);
        std::filesystem::remove(csv);
    }
    std::filesystem::remove(script);
}

// Don't-show-again lasts as long as the game runs: the next start of the game shows the card
// again, although both runs share the saved store.
TEST(ExecutableTest, TheHelpCardComesBackWhenTheGameStartsAgain) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(getpid());
    const auto store = dir / ("throttle-help-" + tag + ".db");
    const auto script = dir / ("throttle-help-" + tag + ".txt");
    // Removed only before the first run. The second has to start from the store the first one
    // left, or the test would not tell a saved choice from one kept in memory.
    std::filesystem::remove(store);
    // The card's don't-show-again button, at the default 1280 x 720, once the card is open.
    std::ofstream(script) << "90 pointer down 805 192\n91 pointer up\n";
    const std::string race = "--headless --scene GamePlay --store " + store.string() + " --log - ";
    auto [rc1, first] = run(race + "--set GameType=3 --set SelectedLevel=2 --frames 200 " +
                            "--input-script " + script.string());
    EXPECT_EQ(rc1, 0) << first;
    // Proves that the click reached its button. Had it missed, the card in the second run would
    // show nothing about the choice being forgotten.
    EXPECT_NE(first.find("GameType 3"), std::string::npos) << "don't show again was clicked";
    // No --set here: the game type and level come from the shared store, and no input script
    // closes the card.
    auto [rc2, second] = run(race + "--frames 30");
    EXPECT_EQ(rc2, 0) << second;
    EXPECT_NE(second.find("Inside showHelpPopUp 2"), std::string::npos) << second;
    std::filesystem::remove(store);
    std::filesystem::remove(script);
}

// Files that would block or never end: refused at once with exit 2, naming the file.
TEST(ExecutableTest, AnInputScriptThatIsNotARegularFileExitsTwo) {
    const auto fifo =
        std::filesystem::temp_directory_path() / ("throttle-cli-fifo-" + std::to_string(getpid()));
    // mkfifo fails when the path already exists, so a leftover pipe has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto store = std::filesystem::temp_directory_path() /
                       ("throttle-cli-script-" + std::to_string(getpid()) + ".db");
    // Opening a pipe with no writer blocks, and /dev/zero never reaches an end. A check made only
    // after reading would hang this test instead of failing it.
    for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
        auto [rc, out] =
            run("--headless --frames 1 --store " + store.string() + " --input-script " + path);
        EXPECT_EQ(rc, 2) << out;
        EXPECT_NE(out.find(path), std::string::npos) << out;
        EXPECT_NE(out.find("not a regular file"), std::string::npos) << out;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(store);
}

// One way of turning the adverts on or off: args is added to the end of the command line, and
// adverts says whether the banner is expected.
struct AdsCase {
    const char* name;
    const char* args;
    bool adverts;
};
std::string caseName(const AdsCase& c) {
    return c.name;
}
void PrintTo(const AdsCase& c, std::ostream* os) {
    *os << caseName(c);
}

class AdsFlagTest : public ::testing::TestWithParam<AdsCase> {};

// The race's banner is up within its load time, unless the flag or the saved setting says off.
TEST_P(AdsFlagTest, TheFlagAndTheSavedSettingTurnTheAdvertsOff) {
    const AdsCase& c = GetParam();
    // The case name is part of the path, so one case's saved AdvertsOff cannot reach another, even
    // within one process.
    const auto store = std::filesystem::temp_directory_path() /
                       ("throttle-cli-ads-" + std::to_string(getpid()) + c.name + ".db");
    std::filesystem::remove(store);
    auto [rc, out] = run("--headless --scene GamePlay --frames 60 --log - --store " +
                         store.string() + " " + c.args);
    EXPECT_EQ(rc, 0) << out;
    // The two log lines are checked as opposites. With adverts expected, the banner line must
    // appear and the off line must not; otherwise it is the other way round.
    EXPECT_EQ(out.find("House adverts: banner shown") != std::string::npos, c.adverts) << out;
    EXPECT_EQ(out.find("AdsHandler: adverts are off") != std::string::npos, !c.adverts);
    std::filesystem::remove(store);
}

// SavedOff goes through --set, so the setting is read from the store without any --ads flag. An
// AdvertsOff of 7 does not count as off, and the banner still shows.
INSTANTIATE_TEST_SUITE_P(Modes, AdsFlagTest,
                         ::testing::Values(AdsCase{"Default", "", true},
                                           AdsCase{"House", "--ads house", true},
                                           AdsCase{"Off", "--ads off", false},
                                           AdsCase{"SavedOff", "--set AdvertsOff=1", false},
                                           AdsCase{"SavedOutOfRange", "--set AdvertsOff=7", true}),
                         case_names::ByCaseName());

// The parser tests see status 2 as a return value; this one shows that it becomes the exit status
// of the process.
TEST(ExecutableTest, BadFlagExitsTwo) {
    auto [rc, out] = run("--no-such-flag");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(out.find("--no-such-flag"), std::string::npos);
}

#ifdef THROTTLE_WINDOWED
// One start without a display. An empty says means the output is not checked, as for the start
// that is expected to succeed.
struct NoDisplayCase {
    const char* name;
    const char* environment;  // before the game, as a shell gives it
    int status;
    const char* says;
};
std::string caseName(const NoDisplayCase& c) {
    return c.name;
}
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

// With no display a window would go to SDL's off-screen driver, seen by nobody and run for
// ever; asked for by name, that driver is what tests and pictures use.
TEST_P(NoDisplayTest, AWindowWithNoDisplayExitsNamingHeadlessUnlessOffScreenWasAskedFor) {
    const NoDisplayCase& c = GetParam();
    char pattern[] = "/tmp/no_display_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string store = std::string(pattern) + "/p.db";
    // The environment text is put in front of the game's command, so each case ends its text with
    // a space.
    const auto [rc, out] = test_support::runGame("--frames 5 --store " + store, c.environment);
    // The folder can go before the checks because the status and the output are already held in
    // memory.
    std::filesystem::remove_all(pattern);
    EXPECT_EQ(rc, c.status) << out;
    if (*c.says) {
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
}

// env -u removes a variable even when the machine running the tests has set it, so the outcome
// does not depend on the desktop. The cases differ only in the driver: unset gives status 2, and
// offscreen by name gives 0.
INSTANTIATE_TEST_SUITE_P(
    Drivers, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"NoneAskedFor",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", 2,
                                    "--headless"},
                      NoDisplayCase{"OffScreenAskedFor",
                                    "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ",
                                    0, ""}),
    case_names::ByCaseName());
#endif
#endif

}  // namespace
