/*
 * Turns a race result into saved-store writes and end-screen text. A podium passes through
 * recordPodium, which settles the level's own rank key and then hands over to unlockNext for the
 * following level. A time passes through recordBestTime, which reads the kept one through bestTime
 * so that a damaged value counts as none. The functions hold no state of their own: what they
 * share is the store, under keys that levelKey builds from a prefix and a level. Flags and texts
 * are worked out from the arguments and the roster without touching the store.
 */
#include "results/race_record.h"

#include <cmath>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/monitor.h"
#include "progress/progress_keys.h"

namespace tr::race_record {
namespace {

// Last two digits from 11 to 13 take "th", although their last digit alone would give "st", "nd"
// or "rd".
constexpr int ORDINAL_TEENS_FROM = 11;
constexpr int ORDINAL_TEENS_TO = 13;

}  // namespace

bool isPodium(int rank) {
    return rank >= PODIUM_FIRST && rank <= PODIUM_LAST;
}

std::string rankPrefix(GameType gameType) {
    // The empty prefix makes recordPodium and unlockNext return 0 before they touch the store.
    if (gameType == GameType::KnockOut) return {};
    return std::string(rankKeyPrefix(gameType, RankEncoding::LevelSelection));
}

int recordPodium(const std::string& prefix, int level, int rank) {
    if (prefix.empty() || !isPodium(rank) || !isValidLevel(level)) return 0;
    const std::string own = levelKey(prefix, level);
    // A level opened by a direct level button still reads locked; its podium counts too.
    const int kept = eng::SavedStore::getInt(own);
    // A smaller rank is better: with 2 kept, a 1 is written, while a 2 or a 3 leaves the key as it
    // is.
    if (kept <= SELECTION_RANK_UNLOCKED || rank < kept) eng::SavedStore::setInt(own, rank);
    // Runs even when the kept rank was better, so a repeated podium still opens a next level that
    // is locked.
    return unlockNext(prefix, level);
}

int unlockNext(const std::string& prefix, int level) {
    const int next = level + 1;
    // The last level has no valid next one, so a podium there stops here and unlocks nothing.
    if (prefix.empty() || !isValidLevel(level) || !isValidLevel(next)) return 0;
    const std::string nextKey = levelKey(prefix, next);
    // An absent key is a level never opened, as the level screens read it.
    if (eng::SavedStore::getInt(nextKey, SELECTION_RANK_LOCKED) != SELECTION_RANK_LOCKED) return 0;
    eng::SavedStore::setInt(nextKey, SELECTION_RANK_UNLOCKED);
    // One key serves all prefixes and levels and holds a level number, so a later unlock replaces
    // the earlier one.
    eng::SavedStore::setInt(keys::FRESH_LEVEL_UNLOCKED, next);
    return next;
}

float bestTime(int level) {
    const std::string key = levelKey(keys::BEST_TIME, level);
    const float kept = eng::SavedStore::getFloat(key);
    // A kept 0 passes this test and means no time yet, without the log line.
    if (std::isfinite(kept) && kept >= 0) return kept;
    eng::log("RaceComplete: " + key + " holds an unusable time, read as none");
    return 0;
}

bool recordBestTime(int level, float seconds) {
    // Zero is refused because bestTime uses 0 for no time.
    if (!isValidLevel(level) || !std::isfinite(seconds) || seconds <= 0) return false;
    const float kept = bestTime(level);
    // An equal time is no record: with 61.5 kept, 61.5 returns false and 61.4 is stored.
    if (kept > 0 && seconds >= kept) return false;
    eng::SavedStore::setFloat(levelKey(keys::BEST_TIME, level), seconds);
    return true;
}

int clampedSelectedFlag(int saved) {
    return saved >= 1 && saved <= FLAG_COUNT ? saved : DEFAULT_SELECTED_FLAG;
}

int flagIndexFor(const std::string& name, const std::string& playerName, int selectedFlag) {
    // Saved flags count from 1 and picture indices from 0, so flag 1 gives index 0. Testing the
    // player's name first lets it win over a roster entry of the same name.
    if (name == playerName) return clampedSelectedFlag(selectedFlag) - 1;
    const auto& roster = Monitor::playerNames;
    for (int i = 0; i < Monitor::ROSTER_SIZE; ++i)
        if (roster[static_cast<size_t>(i)] == name) return i % FLAG_COUNT;
    return -1;
}

std::string ordinal(int n) {
    // Two digits are enough to choose: 111 leaves 11 and takes "th", 121 leaves 21 and takes "st".
    const int lastTwo = std::abs(n) % 100;
    const char* suffix = "th";
    if (lastTwo < ORDINAL_TEENS_FROM || lastTwo > ORDINAL_TEENS_TO) {
        switch (lastTwo % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(n) + suffix;
}

// The rank matters just for Finished, and the game type just for TargetWon.
std::string outcomeText(Outcome reached, GameType gameType, int rank) {
    switch (reached) {
        case Outcome::Finished:
            return "Finished " + ordinal(rank);
        case Outcome::OutOfFuel:
            return "Out of fuel";
        case Outcome::KnockedOut:
            return "Knocked-Out";
        case Outcome::TargetWon:
            return gameType == GameType::HP ? "All targets taken down" : "Smash count reached";
        case Outcome::TimeUp:
            return "Time up";
        case Outcome::Busted:
            return "Busted";
        // Any other code, such as Racing, gives an empty line.
        default:
            return "";
    }
}

}  // namespace tr::race_record
