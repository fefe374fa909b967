/*
 * Turns a game type, and for ranks an encoding and level, into the text under which progress is
 * saved. The prefix functions pick the constant, and rankKey joins it to the level through
 * levelKey. A game type outside the four gives empty text throughout, which callers can test
 * before touching the store.
 */
#include "progress/progress_keys.h"

namespace tr {

std::string levelKey(std::string_view prefix, int level) {
    std::string key(prefix);
    key += std::to_string(level);
    return key;
}

std::string_view rankKeyPrefix(GameType gameType, RankEncoding encoding) {
    switch (gameType) {
        case GameType::Rally:
            // Only this game type has a key per encoding, so level 7 is "LevelRank_7" or
            // "LevelRank7". The other three use one key for both, and a 0 or -1 there can be read
            // only by knowing which flow wrote it.
            return encoding == RankEncoding::LevelSelection ? keys::LEVEL_RANK_SELECTION
                                                            : keys::LEVEL_RANK_BOARD;
        case GameType::KnockOut:
            return keys::CHECKPOINT_LEVEL_RANK;
        case GameType::HP:
            return keys::HP_LEVEL_RANK;
        case GameType::SmashAndCrash:
            return keys::SC_LEVEL_RANK;
        default:
            return {};
    }
}

std::string_view finalScoreKeyPrefix(GameType gameType) {
    switch (gameType) {
        case GameType::Rally:
            return keys::FINAL_SCORE;
        case GameType::KnockOut:
            return keys::CHECKPOINT_FINAL_SCORE;
        case GameType::HP:
            return keys::HP_FINAL_SCORE;
        case GameType::SmashAndCrash:
            return keys::SC_FINAL_SCORE;
        default:
            return {};
    }
}

std::string_view maximumScoreKeyPrefix(GameType gameType) {
    switch (gameType) {
        case GameType::Rally:
            return keys::MAXIMUM_SCORE;
        case GameType::KnockOut:
            return keys::CHECKPOINT_MAXIMUM_SCORE;
        case GameType::HP:
            return keys::HP_MAXIMUM_SCORE;
        case GameType::SmashAndCrash:
            return keys::SC_MAXIMUM_SCORE;
        default:
            return {};
    }
}

std::string rankKey(GameType gameType, RankEncoding encoding, int level) {
    const std::string_view prefix = rankKeyPrefix(gameType, encoding);
    // Joining an empty prefix would give a bare "7" as the key, so the empty result is passed on
    // instead.
    return prefix.empty() ? std::string() : levelKey(prefix, level);
}

const char* gameTypeName(GameType gameType) {
    switch (gameType) {
        case GameType::Rally:
            return "Lap Race";
        case GameType::KnockOut:
            return "Knock-Out";
        case GameType::HP:
            return "Police Chase";
        case GameType::SmashAndCrash:
            return "Smash Mode";
        default:
            return "";
    }
}

}  // namespace tr
