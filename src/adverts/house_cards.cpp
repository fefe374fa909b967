/*
 * Turns saved progress into advert texts. Each call reads the store afresh and keeps nothing
 * between calls, so the list can grow or shrink as the player advances. pick builds the list
 * through candidates, which combines open, tried and nextLockedLevel, and takes one entry by turn.
 */
#include "adverts/house_cards.h"

#include "platform/saved_store.h"
#include "progress/progress_keys.h"

namespace tr {
namespace {

const HouseCard DEFAULT_CARD{"Throttle Rush",
                             "Four game types and 120 levels: lap races, knock-outs, police "
                             "chases and smash runs. Ride on!"};

bool podium(int rank) {
    return rank >= PODIUM_FIRST && rank <= PODIUM_LAST;
}

// Any one of the three records is enough: a podium in either rank or a score above zero. A level
// without a saved selection rank reads as locked.
bool levelTried(GameType gameType, int level) {
    const int selection = eng::SavedStore::getInt(
        rankKey(gameType, RankEncoding::LevelSelection, level), SELECTION_RANK_LOCKED);
    const int board = eng::SavedStore::getInt(rankKey(gameType, RankEncoding::LevelBoard, level));
    const int score = eng::SavedStore::getInt(levelKey(finalScoreKeyPrefix(gameType), level));
    return podium(selection) || podium(board) || score > 0;
}

// Never gives None, so the callers always have a ladder to search and a name to print.
GameType savedGameType() {
    const GameType type = toGameType(eng::SavedStore::getInt(keys::GAME_TYPE));
    return type == GameType::None ? GameType::Rally : type;
}

}  // namespace

bool HouseCards::tried(GameType gameType) {
    if (!isValidGameType(gameType)) return false;
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level)
        if (levelTried(gameType, level)) return true;
    return false;
}

// Two game types have an unlock value of their own in the store; the others are open whenever they
// are valid.
bool HouseCards::open(GameType gameType) {
    if (gameType == GameType::HP)
        return eng::SavedStore::getInt(keys::PLAY_POLICE_CRASH) == MODE_UNLOCKED;
    if (gameType == GameType::SmashAndCrash)
        return eng::SavedStore::getInt(keys::PLAY_SMASH_AND_CRASH) == MODE_UNLOCKED;
    return isValidGameType(gameType);
}

int HouseCards::nextLockedLevel(GameType gameType) {
    // Starts one above the first level because each step also looks at the level before. With 4
    // open and 5 locked, and no such pair lower down, the answer is 5.
    for (int level = FIRST_LEVEL + 1; level <= LEVEL_COUNT; ++level) {
        const std::string key = rankKey(gameType, RankEncoding::LevelSelection, level);
        const std::string before = rankKey(gameType, RankEncoding::LevelSelection, level - 1);
        if (eng::SavedStore::getInt(key) == SELECTION_RANK_LOCKED &&
            eng::SavedStore::getInt(before) != SELECTION_RANK_LOCKED)
            return level;
    }
    return 0;
}

std::vector<HouseCard> HouseCards::candidates() {
    std::vector<HouseCard> cards;
    const GameType current = savedGameType();
    // The game type being played is being tried.
    for (const GameType type : GAME_TYPES) {
        if (type == current || !open(type) || tried(type)) continue;
        cards.push_back({std::string("Try ") + gameTypeName(type),
                         std::string("You have not ridden a ") + gameTypeName(type) +
                             " yet. Pick it from the main menu!"});
    }
    // For level 5 the title names level 5 and the text asks for a podium in level 4, the one that
    // opens it.
    if (const int level = nextLockedLevel(current); level != 0)
        cards.push_back({std::string(gameTypeName(current)) + " level " + std::to_string(level),
                         "One podium away: finish in the top three of level " +
                             std::to_string(level - 1) + " to open it."});
    // Added without a condition, so the list is never empty and pick never divides by zero.
    cards.push_back(DEFAULT_CARD);
    return cards;
}

HouseCard HouseCards::pick(int turn) {
    const std::vector<HouseCard> cards = candidates();
    const auto count = static_cast<int>(cards.size());
    // The remainder takes the sign of turn, so count is added before the second one. With three
    // cards, turn 4 gives 1, and turn -1 gives -1 + 3 = 2.
    return cards[static_cast<std::size_t>(((turn % count) + count) % count)];
}

}  // namespace tr
