// The results sequence's arithmetic: the four boxes' points, the level's reachable maximum, the
// bars, and what a race adds to the coin balance and the best score.
#include "results/race_score.h"

#include <gtest/gtest.h>

#include <limits>

#include "../case_names.h"
#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

using eng::SavedStore;

// Feeds made-up race figures to scoreRace and checks the points it returns, then the bar fills
// worked out from the same figures, and last what saveRaceScore writes to the saved store. Two
// helpers build the figures, one for races scored by position and fuel, one for games scored by
// hits and the clock. The saving tests skip scoreRace and hand in totals of their own, so a change
// in the points rules cannot disturb them.
struct ScoreCase {
    const char* name;
    RaceFigures race;
    int firstStatMaximum;
    int firstStat;
    int coins;
    int lastStat;
    int maximum;
};
std::string caseName(const ScoreCase& c) {
    return c.name;
}
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Leaves the clock and the hit counts at the defaults of RaceFigures, as lap races are scored by
// position, coins and fuel.
RaceFigures lapRace(GameType gameType, Outcome reached, int position, int coins, int onOffer,
                    float fuel) {
    RaceFigures r;
    r.gameType = gameType;
    r.reached = reached;
    r.position = position;
    r.coinsCollected = coins;
    r.coinsOnOffer = onOffer;
    r.fuel = fuel;
    return r;
}

// Builds on lapRace with no fuel, then sets the clock. The hits go into both takenDown and
// destroyed, so one helper serves the chase and the smash game alike.
RaceFigures targetGame(GameType gameType, Outcome reached, int position, int coins, int onOffer,
                       float seconds, int hits, int toDestroy) {
    RaceFigures r = lapRace(gameType, reached, position, coins, onOffer, 0);
    r.gameTime = seconds;
    r.takenDown = hits;
    r.destroyed = hits;
    r.toBeDestroyed = toDestroy;
    return r;
}

class RaceScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(RaceScoreTest, CountsEachBoxAndTheReachableMaximum) {
    const ScoreCase& c = GetParam();
    const RaceScore s = scoreRace(c.race);
    // The first entry is the most the first box can give, whatever was reached: 30 in a lap race
    // even for the fourth place, which earns 0.
    EXPECT_EQ(s.positionScores[0], c.firstStatMaximum);
    EXPECT_EQ(s.firstStat, c.firstStat);
    EXPECT_EQ(s.coins, c.coins);
    EXPECT_EQ(s.lastStat, c.lastStat);
    EXPECT_EQ(s.total(), c.firstStat + c.coins + c.lastStat);
    EXPECT_EQ(s.maximum, c.maximum);
}

// Fractions are dropped at every step: 9.9 fuel gives 0 points, and three quarters of 7 coins is
// 5.25, so LapRaceThird can reach 30 + 5 + 5 = 40. In the target games all coins on offer count
// towards the maximum, as in ChaseTimeUp with 50 + 4 + 20 = 74. Smashing 12 allows 60 first-stat
// points at 5 each, but 8 still allow 50, not 40. Negative fuel or time scores 0 instead of
// lowering the total.
INSTANTIATE_TEST_SUITE_P(
    PerGameTypeAndOutcome, RaceScoreTest,
    ::testing::Values(
        // 30 + 12 + trunc(57.9) / 10; maximum 30 + trunc(0.75 × 20) + 5.
        ScoreCase{"LapRaceWinner", lapRace(GameType::Rally, Outcome::Finished, 1, 12, 20, 57.9f),
                  30, 30, 12, 5, 50},
        ScoreCase{"LapRaceThird", lapRace(GameType::Rally, Outcome::Finished, 3, 0, 7, 9.9f), 30,
                  10, 0, 0, 40},
        ScoreCase{"LapRaceFourthGetsNoPositionPoints",
                  lapRace(GameType::Rally, Outcome::Finished, 4, 3, 4, 100), 30, 0, 3, 10, 38},
        ScoreCase{"KnockOutSecond", lapRace(GameType::KnockOut, Outcome::Finished, 2, 1, 1, 20), 30,
                  20, 1, 2, 35},
        ScoreCase{"OutOfFuelBelowZeroCountsNoFuel",
                  lapRace(GameType::Rally, Outcome::OutOfFuel, 16, 2, 10, -3.5f), 30, 0, 2, 0, 42},
        // 50 after a won chase; 3 takedowns × 10; maximum 50 + 10 + 20.
        ScoreCase{"ChaseWon", targetGame(GameType::HP, Outcome::TargetWon, 1, 5, 10, 42.7f, 3, 0),
                  50, 30, 5, 42, 80},
        ScoreCase{"ChaseTimeUp", targetGame(GameType::HP, Outcome::TimeUp, 10, 0, 4, 0, 1, 0), 50,
                  10, 0, 0, 74},
        // Busted with 12 to smash: 60 first-stat maximum; 7 smashed × 5.
        ScoreCase{"SmashBusted",
                  targetGame(GameType::SmashAndCrash, Outcome::Busted, 10, 2, 6, 31.2f, 7, 12), 60,
                  35, 2, 31, 86},
        ScoreCase{"SmashClockBelowZeroCountsNoSeconds",
                  targetGame(GameType::SmashAndCrash, Outcome::TimeUp, 10, 0, 0, -0.4f, 2, 8), 50,
                  10, 0, 0, 70}),
    case_names::ByCaseName());

// With nothing on offer the share would be a division by zero, so the bar stays at 0 even with 3
// coins collected. Collecting 5 of 4 stops at a full bar.
TEST(CoinBar, StaysEmptyWhenTheLevelOffersNoCoins) {
    EXPECT_EQ(coinBarFill(0, 0), 0.0f);
    EXPECT_EQ(coinBarFill(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(coinBarFill(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(coinBarFill(5, 4), 1.0f);
}

// Each counted fuel point takes ten units of fuel off the bar: 80 starts at 0.8, and 2 points
// leave 60, or 0.6. For the clock a full bar is 180 seconds: 90 starts at 0.5, and 45 counted
// leave 45, or 0.25.
TEST(LastBar, DrainsFromTheFuelOrTheClock) {
    const RaceFigures lap = lapRace(GameType::Rally, Outcome::Finished, 1, 0, 0, 80);
    const RaceScore lapScore = scoreRace(lap);
    EXPECT_FLOAT_EQ(lastBarStart(lap), 0.8f);
    EXPECT_FLOAT_EQ(lastBarFill(lap, lapScore, 2), 0.6f);
    EXPECT_FLOAT_EQ(lastBarFill(lap, lapScore, 8), 0.0f);
    const RaceFigures chase = targetGame(GameType::HP, Outcome::TargetWon, 1, 0, 0, 90, 1, 0);
    EXPECT_FLOAT_EQ(lastBarStart(chase), 0.5f);
    EXPECT_FLOAT_EQ(lastBarFill(chase, scoreRace(chase), 45), 0.25f);
    EXPECT_GT(lastStatStep(GameType::Rally), lastStatStep(GameType::HP));
}

class SaveScoreTest : public ::testing::Test {
  protected:
    void SetUp() override { SavedStore::deleteAll(); }
    // Puts the whole total into the coins box; the other boxes stay at their zero defaults, so
    // total() returns the number passed in.
    static RaceScore scoreOf(int total, int maximum) {
        RaceScore s;
        s.coins = total;
        s.maximum = maximum;
        return s;
    }
};

// Equalling the kept 40 is no new best, but its points are still paid: 100 + 40 = 140, then 140 +
// 41 = 181.
TEST_F(SaveScoreTest, AddsTheScoreToTheBalanceAndKeepsTheBest) {
    SavedStore::setInt(keys::TOTAL_COINS, 100);
    SavedStore::setInt("FinalScore4", 40);
    const SavedScore equal = saveRaceScore(GameType::Rally, 4, scoreOf(40, 57));
    EXPECT_FALSE(equal.newBest);
    EXPECT_EQ(equal.balance, 140);
    const SavedScore better = saveRaceScore(GameType::Rally, 4, scoreOf(41, 57));
    EXPECT_TRUE(better.newBest);
    EXPECT_EQ(SavedStore::getInt("FinalScore4"), 41);
    EXPECT_EQ(SavedStore::getInt(keys::TOTAL_COINS), 181);
    EXPECT_EQ(SavedStore::getInt("MaximumScore4"), 57);
}

// A balance near the int limit stops there: wrapped round, it would read as a debt.
TEST_F(SaveScoreTest, ABalanceAtTheLimitStaysThereInsteadOfWrapping) {
    constexpr int MOST = std::numeric_limits<int>::max();
    SavedStore::setInt(keys::TOTAL_COINS, MOST - 10);
    EXPECT_EQ(saveRaceScore(GameType::Rally, 4, scoreOf(57, 57)).balance, MOST);
    EXPECT_EQ(SavedStore::getInt(keys::TOTAL_COINS), MOST);
    EXPECT_EQ(saveRaceScore(GameType::Rally, 4, scoreOf(1, 57)).balance, MOST);
    RaceScore huge;
    // Each box fits an int, but the three together come to about one and a half times the limit,
    // so total() has to stop at the limit as well.
    huge.firstStat = huge.coins = huge.lastStat = MOST / 2;
    EXPECT_EQ(huge.total(), MOST);
}

// A zero score writes no best-score key at all, so the level still counts as having none, while
// its maximum of 80 is saved.
TEST_F(SaveScoreTest, AZeroScoreLeavesTheBalanceAndTheBestAlone) {
    SavedStore::setInt(keys::TOTAL_COINS, 9);
    const SavedScore saved = saveRaceScore(GameType::HP, 2, scoreOf(0, 80));
    EXPECT_EQ(saved.balance, 9);
    EXPECT_FALSE(saved.newBest);
    EXPECT_FALSE(SavedStore::hasKey("HpFinalScore2"));
    EXPECT_EQ(SavedStore::getInt("HpMaximumScore2"), 80);
}

// A score of 95 against a computed maximum of 86 raises the saved maximum to 95. The key prefix
// keeps game types apart: Rally has none, so its 50 for level 6 leaves the "Sc" value alone.
TEST_F(SaveScoreTest, TheMaximumNeverFallsBelowTheScoreAndStaysWithItsGameType) {
    saveRaceScore(GameType::SmashAndCrash, 6, scoreOf(95, 86));
    EXPECT_EQ(SavedStore::getInt("ScMaximumScore6"), 95);
    saveRaceScore(GameType::Rally, 6, scoreOf(20, 50));
    EXPECT_EQ(SavedStore::getInt("MaximumScore6"), 50);
    EXPECT_EQ(SavedStore::getInt("ScMaximumScore6"), 95);
}

}  // namespace
}  // namespace tr
