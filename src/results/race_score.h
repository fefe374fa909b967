#pragma once
// The results sequence's arithmetic: the points of a race's four boxes, the level's reachable
// maximum, the bar fills, and the save of the score into the coin balance and the best score.
// Pure apart from the save, so the formulas are checked without a race.
#include <array>

#include "progress/progress_keys.h"

namespace tr {

// What a finished race hands the count.
struct RaceFigures {
    GameType gameType = GameType::None;
    Outcome reached = Outcome::Racing;
    int position = 1;  // as counted: 1 or more
    int coinsCollected = 0;
    int coinsOnOffer = 0;
    float fuel = 0;
    float gameTime = 0;  // seconds left in the target games
    int takenDown = 0;
    int destroyed = 0;
    int toBeDestroyed = 0;
};

struct RaceScore {
    // Points for positions 1, 2 and 3; the first can be raised by the outcome.
    std::array<int, 3> positionScores{30, 20, 10};
    int firstStat = 0;  // position, takedown or smash points
    int coins = 0;
    int lastStat = 0;  // fuel points or whole seconds left
    int maximum = 0;   // the reachable score of the level
    int total() const { return addSaturated(addSaturated(firstStat, coins), lastStat); }
};

inline constexpr int POSITION_POINTS_FIRST = 30;
inline constexpr int TARGET_GAME_FIRST_STAT_MAXIMUM = 50;
inline constexpr int TAKEDOWN_POINTS = 10;
inline constexpr int SMASH_POINTS = 5;
inline constexpr int FUEL_POINTS_DIVISOR = 10;
inline constexpr float FULL_FUEL = 100;
inline constexpr float FULL_SECONDS = 180;

RaceScore scoreRace(const RaceFigures& race);
// Share of the coins on offer counted so far; empty when the level offers none.
float coinBarFill(int counted, int onOffer);
// The fourth box's bar after `counted` of its points.
float lastBarFill(const RaceFigures& race, const RaceScore& score, int counted);
// The fourth box's bar before its count.
float lastBarStart(const RaceFigures& race);
// Seconds between two counted points of the fourth box.
float lastStatStep(GameType gameType);

struct SavedScore {
    int balance = 0;       // "TotalCoins" after the race
    bool newBest = false;  // the race beat the level's best score
};
// Adds the race's score to the coin balance and keeps the level's maximum and best score.
SavedScore saveRaceScore(GameType gameType, int level, const RaceScore& score);

}  // namespace tr
