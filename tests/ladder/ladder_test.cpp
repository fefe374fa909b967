// The level ladder's arithmetic: a race's telemetry read into a result, and the difficulty
// targets and the board flow on small tables of results.
#include "ladder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "progress/progress_keys.h"

namespace ladder {
namespace {

const char* const HEADER =
    "frame,time,raceStatus,gameTime,distance,currDistance,lap,rank,speedZ,x,y,reached,"
    "isKnockedOut,fuel,nitro,health,bend,bendStartDistance,bendEndDistance,lapLength,coins,"
    "checkpoints,isPaused,crashesShown,continuesTaken,lapPopUp,destroyed,winFlag\n";

// One telemetry row with the fields the ladder reads; the rest as a race writes them.
std::string row(int status, float distance, int rank, int reached, float fuel, int coins,
                const char* popUp = "") {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "1,0,%d,10,%.1f,0,1,%d,2,0,0,%d,0,%.1f,0,3,0,0,0,1000,%d,0,0,0,0,%s,0,0\n",
                  status, distance, rank, reached, fuel, coins, popUp);
    return buf;
}

TEST(LadderTelemetry, ReadsChangesFirstLeadAndTheOutcomeRow) {
    const std::string csv = std::string(HEADER) + row(0, -45, 16, 0, 105, 0) +
                            row(1, 100, 15, 0, 100, 0) + row(1, 200, 14, 0, 90, 1) +
                            row(1, 500, 1, 0, 40, 2, "\"Lap 2, last\"") + row(1, 900, 2, 0, 25, 3) +
                            row(1, 1000, 2, 1, 24.6f, 3) +
                            // The next race of the same run is not this one's.
                            row(1, 10, 1, 0, 105, 0);
    RaceResult r;
    r.gameType = tr::toCode(tr::GameType::Rally);
    std::string error;
    ASSERT_TRUE(readTelemetry(csv, 1000, r, error)) << error;
    EXPECT_EQ(r.reached, tr::toCode(tr::Outcome::Finished));
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.positionChanges, 3) << "15 to 14, 14 to 1, 1 to 2";
    EXPECT_FLOAT_EQ(r.leadShare, 0.5f);
    EXPECT_TRUE(r.fuelWarning);
    EXPECT_TRUE(r.finished());
    EXPECT_TRUE(r.podium());
    EXPECT_EQ(r.coins, 20 + 3 + 2) << "second place, three coins, 24 fuel / 10";
}

TEST(LadderTelemetry, RefusesTextThatIsNoTelemetry) {
    RaceResult r;
    std::string error;
    EXPECT_FALSE(readTelemetry("", 1000, r, error));
    EXPECT_FALSE(readTelemetry("frame,time\n1,0\n", 1000, r, error));
    EXPECT_NE(error.find("raceStatus"), std::string::npos) << error;
}

// A lap-race ladder of the novice with the given median positions per block of five levels.
Ladder noviceLadder(const std::vector<int>& blockPositions) {
    Ladder l;
    for (int level = 1; level <= LEVELS; ++level) {
        RaceResult r;
        r.gameType = tr::toCode(tr::GameType::Rally);
        r.level = level;
        r.rider = Rider::Novice;
        r.reached = tr::toCode(tr::Outcome::Finished);
        r.position = blockPositions[static_cast<size_t>((level - 1) / 5)];
        l.add(r);
    }
    return l;
}

const Target& find(const std::vector<Target>& targets, const std::string& start) {
    for (const Target& t : targets)
        if (t.name.rfind(start, 0) == 0) return t;
    static const Target none{"missing", false, false, ""};
    ADD_FAILURE() << "no target starting " << start;
    return none;
}

struct LadderCase {
    const char* name;
    friend void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> blocks;
    bool steady;
};

class NoviceLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(NoviceLadder, WorsensSteadilyOrSaysWhichBlockIsBetter) {
    const Ladder l = noviceLadder(GetParam().blocks);
    const auto targets = checkTargets(l, BoardFlow{});
    const Target& t = find(targets, "Lap race: the novice's median position worsens");
    EXPECT_TRUE(t.checked);
    EXPECT_EQ(t.met, GetParam().steady) << t.detail;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoviceLadder,
    ::testing::Values(LadderCase{"WorseEveryBlock", {1, 3, 5, 8, 11, 14}, true},
                      LadderCase{"LevelBlocksAreSteady", {2, 2, 6, 6, 12, 12}, true},
                      LadderCase{"ABetterBlockBreaksIt", {1, 4, 3, 8, 11, 14}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LadderTargets, AreNotCheckedWithoutTheLevelsTheyNeed) {
    Ladder l;
    RaceResult r;
    r.gameType = tr::toCode(tr::GameType::Rally);
    r.level = 10;
    r.rider = Rider::Novice;
    l.add(r);
    const auto targets = checkTargets(l, BoardFlow{});
    EXPECT_FALSE(find(targets, "Lap race: the novice's median position worsens").checked);
    EXPECT_FALSE(find(targets, "Board flow: the club rider buys").checked);
    EXPECT_TRUE(find(targets, "Lap race before level 20").checked);
}

int testPrice(int bike) {
    return bike == 3 ? 100 : bike == 5 ? 200 : 1000;
}

// Club-rider lap races on every level: 40 coins a race on the first bike, 60 on the others.
Ladder lapRacesOnly() {
    Ladder l;
    for (int level = 1; level <= LEVELS; ++level)
        for (int bike : {1, 3, 5, 8}) {
            RaceResult r;
            r.gameType = tr::toCode(tr::GameType::Rally);
            r.level = level;
            r.bike = bike;
            r.rider = Rider::Club;
            r.coins = bike == 1 ? 40 : 60;
            l.add(r);
        }
    return l;
}

TEST(LadderBoardFlow, BuysTheNextBikeBeforeTheFirstRaceTheBalanceCovers) {
    const BoardFlow flow = boardFlow(lapRacesOnly(), testPrice);
    // 40 a level on the first bike: 120 after level 3 buys bike 3 (100) for level 4; then 60.
    EXPECT_EQ(flow.bikeFor(tr::toCode(tr::GameType::Rally), 3), 1);
    EXPECT_EQ(flow.firstLevelOn.at(3), 4);
    EXPECT_EQ(flow.bikeFor(tr::toCode(tr::GameType::Rally), 4), 3);
    // Bought right after lap-race level 3, so the knock-out of that round (which earns
    // nothing here) is already ridden on it.
    EXPECT_EQ(flow.bikeFor(tr::toCode(tr::GameType::KnockOut), 2), 1);
    EXPECT_EQ(flow.bikeFor(tr::toCode(tr::GameType::KnockOut), 3), 3);
    // 20 + 60 × 3 = 200 after level 6 buys bike 5 for level 7.
    EXPECT_EQ(flow.firstLevelOn.at(5), 7);
    // 60 × 17 after level 23 buys bike 8 (1000) before the knock-out of round 23.
    EXPECT_EQ(flow.bikeFor(tr::toCode(tr::GameType::KnockOut), 23), 8);
    EXPECT_EQ(flow.firstLevelOn.at(8), 24);
}

TEST(LadderBoardFlow, OpensTheTargetGamesAsTheMainMenuDoes) {
    const BoardFlow flow = boardFlow(lapRacesOnly(), testPrice);
    std::map<int, int> firstRound, lastRound;
    for (const BoardRace& r : flow.races) {
        if (!firstRound.count(r.gameType)) firstRound[r.gameType] = r.round;
        lastRound[r.gameType] = r.round;
    }
    EXPECT_EQ(firstRound[tr::toCode(tr::GameType::Rally)], 1);
    EXPECT_EQ(firstRound[tr::toCode(tr::GameType::KnockOut)], 1);
    // Smash once lap-race levels 2 to 6 are open, the police chase once smash levels 2 to 6 are.
    EXPECT_EQ(firstRound[tr::toCode(tr::GameType::SmashAndCrash)], 5);
    EXPECT_EQ(firstRound[tr::toCode(tr::GameType::HP)], 9);
    EXPECT_EQ(lastRound[tr::toCode(tr::GameType::HP)], 38);
    EXPECT_EQ(flow.races.size(), static_cast<size_t>(4 * LEVELS));
}

}  // namespace
}  // namespace ladder
