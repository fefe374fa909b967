/*
 * Turns the figures of a race into points, bar fills and saved totals. scoreRace fills a RaceScore
 * along one of two paths, target games or the rest, and saveRaceScore carries its total and
 * maximum into the store. The bar functions keep no count themselves: the caller passes how many
 * points it has counted so far. Each call of saveRaceScore adds to the coin balance again, so it
 * belongs once at the end of a race.
 */
#include "results/race_score.h"

#include <algorithm>
#include <cmath>

#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

constexpr float LAP_RACE_COIN_SHARE = 0.75f;
constexpr int LAP_RACE_EXTRA_MAXIMUM = 5;
constexpr int TARGET_GAME_EXTRA_MAXIMUM = 20;
// Eight fuel points take 1.2 seconds to count at this pace; 120 seconds left take 2.4 at the
// faster one below.
constexpr float LAP_RACE_STEP_SECONDS = 0.15f;
constexpr float TARGET_GAME_STEP_SECONDS = 0.02f;

// Whole units of a figure that can end the race below zero (fuel, the clock): none then.
int wholeNonNegative(float value) {
    // Written as a negated test so that a NaN also gives 0.
    if (!(value > 0)) return 0;
    // The cap comes before the cast, because converting a float beyond the range of int is
    // undefined.
    return static_cast<int>(std::trunc(std::min(value, 1.0e6f)));
}

}  // namespace

RaceScore scoreRace(const RaceFigures& race) {
    RaceScore s;
    // This must come before the sums below: the first entry feeds the maximum and also the points
    // for position 1. Busted with 8 toBeDestroyed makes it 40.
    if (race.reached == Outcome::TargetWon || race.reached == Outcome::TimeUp)
        s.positionScores[0] = TARGET_GAME_FIRST_STAT_MAXIMUM;
    else if (race.reached == Outcome::Busted)
        s.positionScores[0] = race.toBeDestroyed * SMASH_POINTS;
    const int coinsOnOffer = std::max(race.coinsOnOffer, 0);
    s.coins = std::max(race.coinsCollected, 0);
    // Target games leave here, so position and fuel earn nothing in them.
    if (isTargetGame(race.gameType)) {
        s.firstStat = race.gameType == GameType::HP ? race.takenDown * TAKEDOWN_POINTS
                                                    : race.destroyed * SMASH_POINTS;
        s.lastStat = wholeNonNegative(race.gameTime);
        // A won target game with 30 coins on offer gives 50 + 30 + 20 = 100.
        s.maximum = s.positionScores[0] + coinsOnOffer + TARGET_GAME_EXTRA_MAXIMUM;
        return s;
    }
    // Off the podium firstStat stays 0, and the test keeps the index inside the three entries.
    if (race.position >= PODIUM_FIRST && race.position <= PODIUM_LAST)
        s.firstStat = s.positionScores[race.position - 1];
    // Fractions drop twice: fuel 87.6 becomes 87, then 8 points.
    s.lastStat = wholeNonNegative(race.fuel) / FUEL_POINTS_DIVISOR;
    // With the usual 30 and 25 coins on offer: 30 + 18 (from 18.75) + 5 = 53.
    s.maximum = s.positionScores[0] +
                static_cast<int>(std::trunc(coinsOnOffer * LAP_RACE_COIN_SHARE)) +
                LAP_RACE_EXTRA_MAXIMUM;
    return s;
}

float coinBarFill(int counted, int onOffer) {
    if (onOffer <= 0) return 0;
    return std::clamp(static_cast<float>(counted) / static_cast<float>(onOffer), 0.0f, 1.0f);
}

float lastBarStart(const RaceFigures& race) {
    if (isTargetGame(race.gameType)) return std::clamp(race.gameTime / FULL_SECONDS, 0.0f, 1.0f);
    return std::clamp(race.fuel / FULL_FUEL, 0.0f, 1.0f);
}

float lastBarFill(const RaceFigures& race, const RaceScore& score, int counted) {
    // In a lap race with 8 fuel points, 3 of them counted, 5 are left and the bar stands at 0.5.
    const float left = static_cast<float>(score.lastStat - counted);
    if (isTargetGame(race.gameType)) return std::clamp(left / FULL_SECONDS, 0.0f, 1.0f);
    return std::clamp(left / FUEL_POINTS_DIVISOR, 0.0f, 1.0f);
}

float lastStatStep(GameType gameType) {
    return isTargetGame(gameType) ? TARGET_GAME_STEP_SECONDS : LAP_RACE_STEP_SECONDS;
}

SavedScore saveRaceScore(GameType gameType, int level, const RaceScore& score) {
    SavedScore saved;
    const int total = score.total();
    // The balance is saved before the checks below, so a game type without score keys or an
    // invalid level still earns its coins.
    saved.balance = addSaturated(eng::SavedStore::getInt(keys::TOTAL_COINS), total);
    eng::SavedStore::setInt(keys::TOTAL_COINS, saved.balance);
    const std::string_view maxPrefix = maximumScoreKeyPrefix(gameType);
    const std::string_view bestPrefix = finalScoreKeyPrefix(gameType);
    if (maxPrefix.empty() || bestPrefix.empty() || !isValidLevel(level)) return saved;
    // The maximum never reads below a score that was reached.
    eng::SavedStore::setInt(levelKey(maxPrefix, level), std::max(score.maximum, total));
    const std::string bestKey = levelKey(bestPrefix, level);
    // Equalling the best score is not a new best.
    if (total > eng::SavedStore::getInt(bestKey)) {
        eng::SavedStore::setInt(bestKey, total);
        saved.newBest = true;
    }
    return saved;
}

}  // namespace tr
