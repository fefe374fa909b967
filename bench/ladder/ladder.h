#pragma once
// The level ladder's arithmetic: one headless race's telemetry read into a result, the results
// of a level and rider gathered into its figures, the club rider's coins and bikes along the
// level board, and the difficulty targets checked on the lot. The runner (ladder_main.cpp)
// races the levels; everything here is pure, so the targets are tested on small tables.
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ladder {

inline constexpr int GAME_TYPES = 4;
inline constexpr int LEVELS = 30;
inline constexpr int FIRST_BIKE = 1;
// The bikes a club rider saves for along the board, in order.
inline const std::vector<int>& boardBikePath() {
    static const std::vector<int> path{3, 5, 8};
    return path;
}

// The first level the board flow could give `bike` on, in any game type: a good many before
// the club rider is meant to afford it in the lap race, as the target games lag behind it.
int earliestBoardLevel(int bike);

enum class Rider { Novice, Club, Expert, ExpertNoNitro };
const char* riderName(Rider r);

// One race: who rode what, and how it went.
struct RaceResult {
    int gameType = 0;
    int level = 0;
    int bike = FIRST_BIKE;
    Rider rider = Rider::Expert;
    int seed = 0;
    int reached = 0;  // the player's outcome code; 0 when the race never ended
    int position = 16;
    int positionChanges = 0;
    float leadShare = 1;  // share of the race distance ridden before first leading
    float fuelLeft = 0;
    float timeLeft = 0;  // target games: seconds left on the clock
    int destroyed = 0;   // takedowns or cars smashed
    int coins = 0;       // what the board's results add to the balance
    bool fuelWarning = false;
    bool finished() const;
    bool podium() const;
};

// Reads a race's telemetry CSV (as the game writes it) up to the frame its outcome is set.
// `raceDistance` is laps × lap length of a lap race (0 for the target games). False, with a
// reason, when the text is no telemetry.
bool readTelemetry(const std::string& csv, float raceDistance, RaceResult& out, std::string& error);

// The figures of one level for one rider and bike over its seeds.
struct LevelFigures {
    int runs = 0;
    int finishes = 0;
    int podiums = 0;
    int outOfFuel = 0;
    int timeUps = 0;
    int fuelWarnings = 0;
    float medianPosition = 0;
    float medianChanges = 0;
    float medianLeadShare = 0;
    float medianFuel = 0;
    float medianTimeLeft = 0;
    float medianCoins = 0;
};
LevelFigures figuresOf(const std::vector<RaceResult>& runs);

// Every result of a ladder run, looked up by game type, level, rider and bike.
class Ladder {
  public:
    void add(const RaceResult& r);
    // The results of one cell; empty when it was not raced.
    const std::vector<RaceResult>& runs(int gameType, int level, Rider rider, int bike) const;
    bool has(int gameType, int level, Rider rider, int bike) const;
    LevelFigures figures(int gameType, int level, Rider rider, int bike) const;
    // Levels raced of a game type, in order.
    std::vector<int> levels(int gameType) const;

  private:
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, std::vector<RaceResult>> cells_;
};

// The club rider along the level boards, as a player opens them: each round it rides the
// next level of every game type open, in the order lap race, knock-out, smash, police chase.
// Smash opens once 5 lap-race levels beyond level 1 are open, the police chase once 5 smash
// levels are, as the main menu has it; every level counts as passed at the first go. Before
// each race the next bike of the path is bought once the balance covers its price, so it is
// first ridden on that race; a race adds the club rider's median coins there.
struct BoardRace {
    int round = 0;
    int gameType = 0;
    int level = 0;
    int bike = FIRST_BIKE;
    int balanceAfter = 0;
};
struct BoardFlow {
    std::vector<BoardRace> races;               // in the order ridden
    std::map<std::pair<int, int>, int> bikeOn;  // (game type, level) → bike ridden there
    // The first lap-race level ridden on each bike bought (absent when none was).
    std::map<int, int> firstLevelOn;
    // The bike ridden on a level; the first bike where the flow never went.
    int bikeFor(int gameType, int level) const;
};
// `price(bike)` gives a bike's price; a level or bike not raced earns nothing.
BoardFlow boardFlow(const Ladder& ladder, int (*price)(int bike));

struct Target {
    std::string name;
    bool checked = false;  // false when the run lacks the levels or seeds it needs
    bool met = false;
    std::string detail;  // what failed, or the figures that met it
};
std::vector<Target> checkTargets(const Ladder& ladder, const BoardFlow& flow);

// The markdown report: the targets, the board flow and a table per game type and bike.
std::string report(const Ladder& ladder, const BoardFlow& flow, const std::vector<Target>& targets,
                   const std::string& header);

}  // namespace ladder
