/*
 * Maps a game type, and for ranks an encoding, to the prefix of its saved keys, and joins prefix
 * and level into the full key. An unknown game type gives an empty result, which callers can test
 * before touching the store. The returned views and pointers refer to constants, so they stay
 * valid after the call.
 */
#include "progress/progress_keys.h"

namespace tr {

// The level is not range-checked; callers do that with `isValidLevel`.
std::string levelKey(std::string_view prefix, int level) {
    std::string key(prefix);
    key += std::to_string(level);
    return key;
}

// Only rally has a key per encoding. The other game types keep one key, whose 0 and -1 must be
// read by the encoding in use.
std::string_view rankKeyPrefix(int gameType, RankEncoding encoding) {
    switch (gameType) {
        case GAME_TYPE_RALLY:
            return encoding == RankEncoding::LevelSelection ? keys::LEVEL_RANK_SELECTION
                                                            : keys::LEVEL_RANK_BOARD;
        case GAME_TYPE_KNOCK_OUT:
            return keys::CHECKPOINT_LEVEL_RANK;
        case GAME_TYPE_HP:
            return keys::HP_LEVEL_RANK;
        case GAME_TYPE_SMASH_AND_CRASH:
            return keys::SC_LEVEL_RANK;
        default:
            return {};
    }
}

// These keys spell "Hp" and "Sc" where the rank keys have "HP" and "SC"; making them alike would
// lose sight of scores already saved.
std::string_view finalScoreKeyPrefix(int gameType) {
    switch (gameType) {
        case GAME_TYPE_RALLY:
            return keys::FINAL_SCORE;
        case GAME_TYPE_KNOCK_OUT:
            return keys::CHECKPOINT_FINAL_SCORE;
        case GAME_TYPE_HP:
            return keys::HP_FINAL_SCORE;
        case GAME_TYPE_SMASH_AND_CRASH:
            return keys::SC_FINAL_SCORE;
        default:
            return {};
    }
}

std::string_view maximumScoreKeyPrefix(int gameType) {
    switch (gameType) {
        case GAME_TYPE_RALLY:
            return keys::MAXIMUM_SCORE;
        case GAME_TYPE_KNOCK_OUT:
            return keys::CHECKPOINT_MAXIMUM_SCORE;
        case GAME_TYPE_HP:
            return keys::HP_MAXIMUM_SCORE;
        case GAME_TYPE_SMASH_AND_CRASH:
            return keys::SC_MAXIMUM_SCORE;
        default:
            return {};
    }
}

std::string rankKey(int gameType, RankEncoding encoding, int level) {
    const std::string_view prefix = rankKeyPrefix(gameType, encoding);
    // Without the empty test an invalid game type at level 7 would give the key "7".
    return prefix.empty() ? std::string() : levelKey(prefix, level);
}

const char* gameTypeName(int gameType) {
    switch (gameType) {
        case GAME_TYPE_RALLY:
            return "Lap Race";
        case GAME_TYPE_KNOCK_OUT:
            return "Knock-Out";
        case GAME_TYPE_HP:
            return "Police Chase";
        case GAME_TYPE_SMASH_AND_CRASH:
            return "Smash Mode";
        default:
            return "";
    }
}

}  // namespace tr
