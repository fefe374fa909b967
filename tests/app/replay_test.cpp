// Recorded races through the real executable: a replay gives the same race to the bit in
// every game type, a replay from other code or with a damaged header is refused, a replay
// leaves the saved progress alone, the folder keeps only the last and the best races, and
// "Watch replay" on the end screens plays the race just ridden again inside the game.
#include "race/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../case_names.h"
#include "../support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::runGame;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A folder of its own for each test, removed afterwards.
class ReplayFolder : public ::testing::Test {
  protected:
    ReplayFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir = fs::temp_directory_path() /
              ("throttle-replay-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ReplayFolder() override { fs::remove_all(dir); }

    std::string store() const { return (dir / "progress.db").string(); }
    fs::path replays() const { return dir / "replays"; }

    // Rides a scripted race headless and gives its telemetry.
    std::string ride(const std::string& settings, const std::string& script, int frames) {
        writeAll(dir / "input.txt", script);
        const auto [rc, out] =
            runGame("--headless --scene GamePlay " + settings + " --input-script " +
                    (dir / "input.txt").string() + " --frames " + std::to_string(frames) +
                    " --store " + store() + " --telemetry " + (dir / "ride.csv").string());
        EXPECT_EQ(rc, 0) << out;
        return readAll(dir / "ride.csv");
    }

    std::pair<int, std::string> replay(const fs::path& file) {
        return runGame("--headless --replay " + file.string() + " --telemetry " +
                       (dir / "replay.csv").string());
    }

    fs::path dir;
};

// Throttle, a swerve, nitro, a jump and a tap on the screen, in every game type.
constexpr char RIDE_SCRIPT[] =
    "10 press Up\n200 nitro\n300 press Left\n340 release Left\n420 press D\n450 release D\n"
    "500 jump\n650 pointer down 640 360\n650 pointer up\n800 axis Horizontal -0.5\n"
    "860 axis Horizontal 0\n";

struct GameTypeCase {
    const char* name;
    int gameType;  // as the command line sets it
    int level;
    const char* extra = "";  // more of the command line
};
std::string caseName(const GameTypeCase& c) {
    return c.name;
}
void PrintTo(const GameTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayOfEachGameType : public ReplayFolder,
                             public ::testing::WithParamInterface<GameTypeCase> {};

TEST_P(ReplayOfEachGameType, GivesTheSameTelemetryByteForByte) {
    const GameTypeCase& c = GetParam();
    const std::string settings = "--set GameType=" + std::to_string(c.gameType) +
                                 " --set SelectedLevel=" + std::to_string(c.level) + " " + c.extra;
    const std::string rode = ride(settings, RIDE_SCRIPT, 1200);
    ASSERT_TRUE(fs::exists(replays() / "last-1.replay"));
    const auto [rc, out] = replay(replays() / "last-1.replay");
    ASSERT_EQ(rc, 0) << out;
    EXPECT_GT(rode.size(), 10000u);
    EXPECT_EQ(readAll(dir / "replay.csv"), rode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayOfEachGameType,
    ::testing::Values(GameTypeCase{"LapRace", 1, 2}, GameTypeCase{"KnockOut", 2, 3},
                      GameTypeCase{"PoliceChase", 3, 4}, GameTypeCase{"SmashMode", 4, 5},
                      GameTypeCase{"LapRaceWithAdvertsOff", 1, 3, "--ads off"},
                      GameTypeCase{"LapRaceWithAutoThrottle", 1, 2, "--set AutoThrottle=1"}),
    case_names::ByCaseName());

TEST_F(ReplayFolder, AReplayRidesTheAutopilotsRaceAgain) {
    // The default expert, and a club rider with its nitro off: the replay keeps the rider.
    for (const char* rider : {"", " --autopilot-skill club --autopilot-nitro off"}) {
        const std::string rode = ride(
            std::string("--autopilot --set GameType=1 --set SelectedLevel=1") + rider, "", 2400);
        const auto [rc, out] = replay(replays() / "last-1.replay");
        ASSERT_EQ(rc, 0) << out;
        EXPECT_EQ(readAll(dir / "replay.csv"), rode) << rider;
    }
}

// A race reached through the menus begins mid-run: its clocks, its random draws and the
// input held at that moment all come from the replay's header.
TEST_F(ReplayFolder, ARaceReachedThroughTheMenusRidesAgainTheSame) {
    const auto [rc, out] = runGame("--headless --autopilot --frames 1500 --store " + store() +
                                   " --telemetry " + (dir / "ride.csv").string());
    ASSERT_EQ(rc, 0) << out;
    tr::ReplayHeader header;
    std::string why;
    ASSERT_TRUE(tr::readReplayHeader(readAll(replays() / "last-1.replay"), header, why)) << why;
    EXPECT_GT(header.frame, 100);
    EXPECT_GT(header.draws, 0u);
    const auto [rc2, out2] = replay(replays() / "last-1.replay");
    ASSERT_EQ(rc2, 0) << out2;
    EXPECT_EQ(readAll(dir / "replay.csv"), readAll(dir / "ride.csv"));
}

struct DamageCase {
    const char* name;
    std::string from;  // the start of a line of the replay, and what the whole line becomes
    std::string to;
    const char* said;
};
std::string caseName(const DamageCase& c) {
    return c.name;
}
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedReplay : public ReplayFolder, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedReplay, IsRefusedWithTheReason) {
    ride("--set GameType=1 --set SelectedLevel=1", "10 press Up\n", 60);
    std::string text = readAll(replays() / "last-1.replay");
    const DamageCase& c = GetParam();
    const std::string from =
        c.from == "version" ? std::string("# version ") + tr::buildId() : c.from;
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, text.find('\n', at) - at, c.to);
    writeAll(dir / "changed.replay", text);
    const auto [rc, out] = replay(dir / "changed.replay");
    EXPECT_EQ(rc, 2) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "replay.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplay,
    ::testing::Values(
        DamageCase{"FromAnotherVersion", "version", "# version 0123456789abcdef",
                   "recorded by another version of the game"},
        DamageCase{"WithoutItsFirstLine", "# Throttle Rush replay", "# some notes",
                   "not a replay of this game"},
        DamageCase{"WithADamagedOutcome", "# outcome", "# outcome x", "is damaged"},
        DamageCase{"WithoutItsClocks", "# resume", "# nothing", "incomplete"},
        DamageCase{"WithABadInputLine", "10 press Up", "10 press Nowhere", "unknown key"},
        // Header fields at their extremes, each refused by name at once.
        DamageCase{"WithAStreamPositionPastAnyRace", "# random ", "# random 20261223 1000000000000",
                   "random-stream position"},
        DamageCase{"WithANegativeStreamPosition", "# random ", "# random 20261223 -1",
                   "random-stream position"},
        DamageCase{"WithANegativeSeed", "# random ", "# random -1 0", "seed"},
        DamageCase{"WithAHugeTimeScale", "# resume ", "# resume 0 0 0 1e30", "time scale"},
        DamageCase{"WithAnEndFrameNoRaceReaches", "# outcome ", "# outcome 0 1 0 2147483647",
                   "longer than a replay keeps"},
        DamageCase{"WithItsEndBeforeItsStart", "# resume ", "# resume 500 0 0 1",
                   "comes before its start frame"},
        DamageCase{"WithAZeroFrameTime", "# frame-time ", "# frame-time 0", "frame time"},
        DamageCase{"WithABareSavedValueLine", "# store ", "# store", "cut short"},
        DamageCase{"WithASavedWholeNumberThatIsNot", "# store ", "# store int\tFirstTimeFlag\tabc",
                   "saved value \"FirstTimeFlag\""},
        DamageCase{"WithExtraFieldsOnALine", "# axes ", "# axes 0 0 0", "more than its fields"},
        DamageCase{"WithAnUnknownRiderSkill", "# rider ", "# rider pro on", "rider skill"}),
    case_names::ByCaseName());

TEST_F(ReplayFolder, AReplayLeavesTheSavedProgressAndTheReplaysAlone) {
    ride("--set GameType=1 --set SelectedLevel=1", RIDE_SCRIPT, 300);
    const std::string storeBefore = readAll(store());
    fs::copy_file(replays() / "last-1.replay", dir / "kept.replay");
    const auto [rc, out] = replay(dir / "kept.replay");
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(readAll(store()), storeBefore);
    EXPECT_FALSE(fs::exists(replays() / "last-2.replay"));
}

TEST_F(ReplayFolder, KeepsTheLastFiveRacesAndTheBestOfALevel) {
    for (int i = 0; i < tr::RaceRecorder::LAST_KEPT + 1; ++i)
        ride("--set GameType=1 --set SelectedLevel=6", "10 press Up\n", 40 + i);
    for (int i = 1; i <= tr::RaceRecorder::LAST_KEPT; ++i)
        EXPECT_TRUE(fs::exists(replays() / ("last-" + std::to_string(i) + ".replay"))) << i;
    EXPECT_FALSE(fs::exists(replays() / "last-6.replay"));
    tr::ReplayHeader newest, best;
    std::string why;
    ASSERT_TRUE(tr::readReplayHeader(readAll(replays() / "last-1.replay"), newest, why)) << why;
    ASSERT_TRUE(tr::readReplayHeader(readAll(replays() / "best-type1-level6.replay"), best, why))
        << why;
    EXPECT_EQ(newest.endFrame, 40 + tr::RaceRecorder::LAST_KEPT);
    EXPECT_EQ(best.level, 6);
}

// The files in the replays folder whose names contain `part`.
std::vector<std::string> filesNamed(const fs::path& folder, const std::string& part) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(ReplayFolder, ADamagedBestReplayIsSetAsideAndTheNewRaceTakesItsPlace) {
    ride("--set GameType=1 --set SelectedLevel=6", "10 press Up\n", 60);
    const fs::path best = replays() / "best-type1-level6.replay";
    const std::string damaged = std::string(tr::REPLAY_MAGIC) + "\n# store\n";
    writeAll(best, damaged);
    ride("--set GameType=1 --set SelectedLevel=6", "10 press Up\n", 70);
    const auto aside = filesNamed(replays(), "best-type1-level6.replay.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(replays() / aside.front()), damaged);
    tr::ReplayHeader kept;
    std::string why;
    ASSERT_TRUE(tr::readReplayHeader(readAll(best), kept, why)) << why;
    EXPECT_EQ(kept.endFrame, 70);
}

struct RefusedWriteCase {
    const char* name;
    bool folderInTheWay;  // else the disk takes no more than a few hundred bytes a file
};
std::string caseName(const RefusedWriteCase& c) {
    return c.name;
}
void PrintTo(const RefusedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedReplayWrite : public ReplayFolder,
                           public ::testing::WithParamInterface<RefusedWriteCase> {};

// The older races move only once the new one is whole on disk, and a write that fails
// leaves nothing half-written behind.
TEST_P(RefusedReplayWrite, LeavesTheKeptRacesAsTheyWereAndNoTemporaryFile) {
    for (int i = 0; i < tr::RaceRecorder::LAST_KEPT; ++i)
        ride("--set GameType=1 --set SelectedLevel=2", "10 press Up\n", 40 + i);
    std::vector<std::string> before;
    for (int i = 1; i <= tr::RaceRecorder::LAST_KEPT; ++i)
        before.push_back(readAll(replays() / ("last-" + std::to_string(i) + ".replay")));
    if (GetParam().folderInTheWay) fs::create_directory(replays() / "last-1.replay.part");
    writeAll(dir / "input.txt", RIDE_SCRIPT);
    // No file may grow: every write fails as on a full disk.
    const std::string limit = GetParam().folderInTheWay ? "" : "trap '' XFSZ; ulimit -f 0; ";
    const auto [rc, out] = runGame(
        "--headless --scene GamePlay --set GameType=1 "
        "--set SelectedLevel=2 --input-script " +
            (dir / "input.txt").string() + " --frames 300 --store " + store(),
        limit);
    EXPECT_EQ(rc, 0) << out;
    for (int i = 1; i <= tr::RaceRecorder::LAST_KEPT; ++i)
        EXPECT_EQ(readAll(replays() / ("last-" + std::to_string(i) + ".replay")), before[i - 1])
            << i;
    if (!GetParam().folderInTheWay) {
        EXPECT_TRUE(filesNamed(replays(), ".part").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedReplayWrite,
                         ::testing::Values(RefusedWriteCase{"OnAFullDisk", false},
                                           RefusedWriteCase{"WithAFolderInTheWay", true}),
                         case_names::ByCaseName());

TEST_F(ReplayFolder, AReplayIgnoresTheDesktopKeysItsRaceWasRiddenWith) {
    ::setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
    writeAll(dir / "input.txt", "10 press Up\n20 press F12\n21 release F12\n");
    const auto [rc, out] =
        runGame("--headless --scene GamePlay --input-script " + (dir / "input.txt").string() +
                " --frames 60 --store " + store() + " --log -");
    ASSERT_EQ(rc, 0) << out;
    ASSERT_NE(out.find("No screenshot"), std::string::npos) << out;
    const auto [rc2, out2] =
        runGame("--headless --replay " + (replays() / "last-1.replay").string() + " --log -");
    ASSERT_EQ(rc2, 0) << out2;
    EXPECT_EQ(out2.find("creenshot"), std::string::npos) << out2;
}

// The telemetry rows of a run, cut where the frame count starts over (a race played again).
std::vector<std::vector<std::string>> rowsByRun(const std::string& csv) {
    std::vector<std::vector<std::string>> runs;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the column names
    long previous = -1;
    while (std::getline(in, line)) {
        const long frame = std::stol(line.substr(0, line.find(',')));
        if (runs.empty() || frame <= previous) runs.emplace_back();
        runs.back().push_back(line);
        previous = frame;
    }
    return runs;
}

long frameOf(const std::string& row) {
    return std::stol(row.substr(0, row.find(',')));
}

struct WatchCase {
    const char* name;
    const char* options;  // the flow and the adverts
    bool advertCard;      // the end screen opens with an advert card, closed with Escape first
    int tabs;             // Tab presses from the first focus to "Watch replay"
};
std::string caseName(const WatchCase& c) {
    return c.name;
}
void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

// The autopilot rides level 1 of the lap race and leaves the end screen by itself; a person
// reaches "Watch replay" with the keyboard in the moment before it does.
class WatchReplay : public ReplayFolder, public ::testing::WithParamInterface<WatchCase> {
  protected:
    static constexpr int RIDE_FRAMES = 6000;
    // The autopilot presses its choice this many frames after the end screen shows.
    static constexpr int SCREEN_SHOWN = 45;

    std::string race() const {
        return std::string(
                   "--headless --autopilot --scene GamePlay --set GameType=1 --set "
                   "SelectedLevel=1 ") +
               GetParam().options;
    }

    // The frame the autopilot left the end screen in, with nobody at the keys.
    int autopilotLeavesAt() {
        const fs::path alone = dir / "alone";
        fs::create_directories(alone);
        const auto [rc, out] =
            runGame(race() + " --frames " + std::to_string(RIDE_FRAMES) + " --store " +
                    (alone / "progress.db").string() + " --log " + (alone / "log.txt").string());
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(readAll(alone / "log.txt").find("Replay: playing"), std::string::npos)
            << "the autopilot chose Watch replay";
        tr::ReplayHeader first;
        std::string why;
        EXPECT_TRUE(tr::readReplayHeader(readAll(alone / "replays" / "best-type1-level1.replay"),
                                         first, why))
            << why;
        return first.endFrame;
    }

    // The keys that reach the screen's buttons, then `last` pressed at `at`; the run ends soon
    // after.
    std::string keys(int leaves, const std::string& last, int& at) const {
        int frame = leaves - SCREEN_SHOWN + 1;
        std::string script;
        const auto tap = [&](const std::string& key) {
            script += std::to_string(frame) + " press " + key + "\n" + std::to_string(frame + 1) +
                      " release " + key + "\n";
            frame += 3;
        };
        if (GetParam().advertCard) tap("Escape");
        for (int i = 0; i < GetParam().tabs; ++i) tap("Tab");
        at = frame;
        tap(last);
        script += std::to_string(at + 3) + " quit\n";
        return script;
    }

    // Runs the race with `script` in a folder of its own; gives its telemetry.
    std::string rideIn(const std::string& name, const std::string& script) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        writeAll(folder / "input.txt", script);
        const auto [rc, out] =
            runGame(race() + " --frames " + std::to_string(RIDE_FRAMES) + " --input-script " +
                    (folder / "input.txt").string() + " --store " +
                    (folder / "progress.db").string() + " --log " + (folder / "log.txt").string() +
                    " --telemetry " + (folder / "ride.csv").string());
        EXPECT_EQ(rc, 0) << out;
        return readAll(folder / "ride.csv");
    }
};

TEST_P(WatchReplay, PlaysTheRaceAgainToTheSameTelemetryAndWritesNothingSaved) {
    const int leaves = autopilotLeavesAt();
    ASSERT_GT(leaves, SCREEN_SHOWN);
    int pressed = 0;
    const auto runs = rowsByRun(rideIn("watched", keys(leaves, "Return", pressed)));
    ASSERT_EQ(runs.size(), 2u) << "no race played again";
    // The replay stops before the frame whose key press started it.
    std::vector<std::string> ridden;
    for (const std::string& row : runs[0])
        if (frameOf(row) < pressed) ridden.push_back(row);
    EXPECT_GT(ridden.size(), 1000u);
    EXPECT_EQ(runs[1], ridden);
    EXPECT_NE(readAll(dir / "watched" / "log.txt").find("Replay: over"), std::string::npos);

    // The same race left for the level screen at the same frame instead: the saved progress
    // is the same to the byte, and no replay was kept of the race played again.
    int left = 0;
    rideIn("left", keys(leaves, "Escape", left));
    ASSERT_EQ(left, pressed);
    EXPECT_EQ(readAll(dir / "watched" / "progress.db"), readAll(dir / "left" / "progress.db"));
    EXPECT_TRUE(fs::exists(dir / "watched" / "replays" / "last-1.replay"));
    EXPECT_FALSE(fs::exists(dir / "watched" / "replays" / "last-2.replay"));
}

TEST_P(WatchReplay, SaysWhyWhenTheRaceCouldNotBeKept) {
    const int leaves = autopilotLeavesAt();
    // A file where the replays' folder would be: nothing can be kept there.
    fs::create_directories(dir / "unkept");
    writeAll(dir / "unkept" / "replays", "not a folder");
    int pressed = 0;
    const auto runs = rowsByRun(rideIn("unkept", keys(leaves, "Return", pressed)));
    EXPECT_EQ(runs.size(), 1u);
    const std::string log = readAll(dir / "unkept" / "log.txt");
    EXPECT_NE(log.find("there is nothing to watch"), std::string::npos) << log;
    EXPECT_EQ(log.find("Replay: playing"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WatchReplay,
    ::testing::Values(WatchCase{"CompletionScreen", "--level-flow selection --ads off", false, 2},
                      WatchCase{"CompletionScreenAfterItsAdvert",
                                "--level-flow selection --ads house", true, 2},
                      WatchCase{"ResultsSequence", "--level-flow board --ads off", false, 1}),
    case_names::ByCaseName());

struct BetterCase {
    const char* name;
    tr::Outcome reachedA;
    int rankA;
    float timeA;
    tr::Outcome reachedB;
    int rankB;
    float timeB;
    bool aBetter;
};
std::string caseName(const BetterCase& c) {
    return c.name;
}
void PrintTo(const BetterCase& c, std::ostream* os) {
    *os << c.name;
}

class BetterRace : public ::testing::TestWithParam<BetterCase> {};
constexpr tr::Outcome Fin = tr::Outcome::Finished;

TEST_P(BetterRace, RanksFinishesThenPositionsThenTimes) {
    const BetterCase& c = GetParam();
    tr::ReplayHeader a, b;
    a.reached = c.reachedA, a.rank = c.rankA, a.timeTaken = c.timeA;
    b.reached = c.reachedB, b.rank = c.rankB, b.timeTaken = c.timeB;
    EXPECT_EQ(tr::betterRace(a, b), c.aBetter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BetterRace,
    ::testing::Values(BetterCase{"AFinishBeatsALeftRace", Fin, 9, 90, tr::Outcome::Racing, 1, 0,
                                 true},
                      BetterCase{"AWonTargetBeatsRunningDry", tr::Outcome::TargetWon, 1, 50,
                                 tr::Outcome::OutOfFuel, 1, 40, true},
                      BetterCase{"ABetterPositionWins", Fin, 2, 80, Fin, 3, 70, true},
                      BetterCase{"TheSamePositionGoesToTheFaster", Fin, 2, 80, Fin, 2, 79, false},
                      BetterCase{"NoPositionCountsAsLast", Fin, 0, 10, Fin, 16, 90, false}),
    case_names::ByCaseName());

}  // namespace
