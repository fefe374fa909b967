// Recorded races through the real executable: a replay gives the same race to the bit in
// every game type, a replay from other code or with a damaged header is refused, a replay
// leaves the saved progress alone, and the folder keeps only the last and the best races.
#include "race/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    int gameType;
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
                      GameTypeCase{"LapRaceWithAdvertsOff", 1, 3, "--ads off"}),
    case_names::ByCaseName());

TEST_F(ReplayFolder, AReplayRidesTheAutopilotsRaceAgain) {
    const std::string rode = ride("--autopilot --set GameType=1 --set SelectedLevel=1", "", 2400);
    const auto [rc, out] = replay(replays() / "last-1.replay");
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(readAll(dir / "replay.csv"), rode);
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
    std::string from;  // a line of the header, and what it becomes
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
    text.replace(at, from.size(), c.to);
    writeAll(dir / "changed.replay", text);
    const auto [rc, out] = replay(dir / "changed.replay");
    EXPECT_EQ(rc, 2) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "replay.csv"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplay,
    ::testing::Values(DamageCase{"FromAnotherVersion", "version", "# version 0123456789abcdef",
                                 "recorded by another version of the game"},
                      DamageCase{"WithoutItsFirstLine", "# Throttle Rush replay", "# some notes",
                                 "not a replay of this game"},
                      DamageCase{"WithADamagedOutcome", "# outcome", "# outcome x", "is damaged"},
                      DamageCase{"WithoutItsClocks", "# resume", "# nothing", "incomplete"},
                      DamageCase{"WithABadInputLine", "10 press Up", "10 press Nowhere",
                                 "unknown key"}),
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

struct BetterCase {
    const char* name;
    int reachedA, rankA;
    float timeA;
    int reachedB, rankB;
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

TEST_P(BetterRace, RanksFinishesThenPositionsThenTimes) {
    const BetterCase& c = GetParam();
    tr::ReplayHeader a, b;
    a.reached = c.reachedA, a.rank = c.rankA, a.timeTaken = c.timeA;
    b.reached = c.reachedB, b.rank = c.rankB, b.timeTaken = c.timeB;
    EXPECT_EQ(tr::betterRace(a, b), c.aBetter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BetterRace,
    ::testing::Values(BetterCase{"AFinishBeatsALeftRace", 1, 9, 90, 0, 1, 0, true},
                      BetterCase{"AWonTargetBeatsRunningDry", 4, 1, 50, 2, 1, 40, true},
                      BetterCase{"ABetterPositionWins", 1, 2, 80, 1, 3, 70, true},
                      BetterCase{"TheSamePositionGoesToTheFaster", 1, 2, 80, 1, 2, 79, false},
                      BetterCase{"NoPositionCountsAsLast", 1, 0, 10, 1, 16, 90, false}),
    case_names::ByCaseName());

}  // namespace
