#pragma once
// Names of every saved progress key and the small code tables the scenes share through them.
// Menus, the race scene and the result screens all read and write the store with these.
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tr {

namespace keys {

// General and hand-over keys.
inline constexpr char GAME_TYPE[] = "GameType";
inline constexpr char SELECTED_LEVEL[] = "SelectedLevel";
inline constexpr char LAST_LEVEL_PLAYED[] = "LastLevelPlayed";
inline constexpr char CONTROLS_TYPE[] = "ControlsType";
inline constexpr char PLAYER_NAME[] = "PlayerName";
inline constexpr char SELECTED_FLAG[] = "SelectedFlag";
inline constexpr char SELECTED_PLAYER_NAME_INDEXES[] = "SelectedPlayerNameIndexes";
inline constexpr char SELECTED_CAR[] = "SelectedCar";
inline constexpr char PLAYER_TEXTURE[] = "PlayerTexture";
inline constexpr char OPTION4[] = "Option4";

// Per-vehicle prefixes: followed by the vehicle number.
inline constexpr char SPEED_PERCENT[] = "SpeedPercent";
inline constexpr char HANDLING_PERCENT[] = "HandlingPercent";
inline constexpr char BRAKE_PERCENT[] = "BrakePercent";
inline constexpr char VEHICLE_STATUS[] = "VehicleStatus";

// Progress keys.
inline constexpr char FIRST_TIME_FLAG[] = "FirstTimeFlag";
inline constexpr char ONE_TIME_FLAG[] = "oneTimeFlag";
inline constexpr char PLAY_SMASH_AND_CRASH[] = "PlaySmashAndCrash";
inline constexpr char PLAY_POLICE_CRASH[] = "PlayPoliceCrash";
inline constexpr char FRESH_LEVEL_UNLOCKED[] = "FreshLevelUnlocked";
inline constexpr char TOTAL_COINS[] = "TotalCoins";

// Per-level prefixes: followed by the level number.
inline constexpr char LEVEL_RANK_SELECTION[] = "LevelRank_";
inline constexpr char LEVEL_RANK_BOARD[] = "LevelRank";
inline constexpr char CHECKPOINT_LEVEL_RANK[] = "CheckpointLevelRank";
inline constexpr char HP_LEVEL_RANK[] = "HPLevelRank";
inline constexpr char SC_LEVEL_RANK[] = "SCLevelRank";
inline constexpr char BEST_TIME[] = "BestTime_";
inline constexpr char MAXIMUM_SCORE[] = "MaximumScore";
inline constexpr char FINAL_SCORE[] = "FinalScore";
inline constexpr char CHECKPOINT_FINAL_SCORE[] = "CheckpointFinalScore";
inline constexpr char HP_FINAL_SCORE[] = "HpFinalScore";
inline constexpr char SC_FINAL_SCORE[] = "ScFinalScore";
// The lap race keeps the shared "MaximumScore"; the other game types keep their own, so one
// level played in two game types does not overwrite the other's maximum.
inline constexpr char CHECKPOINT_MAXIMUM_SCORE[] = "CheckpointMaximumScore";
inline constexpr char HP_MAXIMUM_SCORE[] = "HpMaximumScore";
inline constexpr char SC_MAXIMUM_SCORE[] = "ScMaximumScore";

}  // namespace keys

// Game types: the value of "GameType"; any other value selects no game type. The codes below
// keep the integers the store, the logs, the replays and the telemetry carry: toCode() gives
// that number wherever one is written, so they print exactly as before, while a bare integer
// neither assigns to nor compares with a field of their type.
enum class GameType : int {
    None = 0,
    Rally = 1,
    KnockOut = 2,
    HP = 3,
    SmashAndCrash = 4,
};

// Race status (`raceStatus`).
enum class RaceStatus : int {
    Waiting = 0,
    Running = 1,
    Over = 2,
};

// Player race outcome (`reached`); any value but Outcome::Racing ends the race.
enum class Outcome : int {
    Racing = 0,
    Finished = 1,
    OutOfFuel = 2,
    KnockedOut = 3,
    TargetWon = 4,
    TimeUp = -4,
    Busted = -5,
};

// The number a code is stored, logged and recorded as.
template <typename Code>
requires std::is_enum_v<Code>
constexpr int toCode(Code code) {
    return static_cast<int>(code);
}

// Levels run 1 … LEVEL_COUNT in every game type.
inline constexpr int FIRST_LEVEL = 1;
inline constexpr int LEVEL_COUNT = 30;

// Podium positions stored as a level's rank.
inline constexpr int PODIUM_FIRST = 1;
inline constexpr int PODIUM_LAST = 3;

// The two ways level ranks are kept; 1 … 3 is the best podium position in both.
enum class RankEncoding { LevelSelection, LevelBoard };
// Level-selection encoding.
inline constexpr int SELECTION_RANK_LOCKED = -1;
inline constexpr int SELECTION_RANK_UNLOCKED = 0;
// Level-board encoding (an absent key reads as locked).
inline constexpr int BOARD_RANK_LOCKED = 0;
inline constexpr int BOARD_RANK_UNLOCKED = -1;

// Unlock states of game types 3 and 4 ("PlayPoliceCrash", "PlaySmashAndCrash").
inline constexpr int MODE_LOCKED = 0;
inline constexpr int MODE_UNLOCK_PENDING = -1;
inline constexpr int MODE_UNLOCKED = 1;

// Read defaults and small code values of the general keys.
inline constexpr int DEFAULT_LAST_LEVEL_PLAYED = 1;
inline constexpr int DEFAULT_SPEED_PERCENT = 35;
inline constexpr int DEFAULT_HANDLING_PERCENT = 35;
inline constexpr int DEFAULT_BRAKE_PERCENT = 20;
inline constexpr int DEFAULT_SELECTED_FLAG = 2;
inline constexpr int DEFAULT_SELECTED_CAR = 1;
inline constexpr int DEFAULT_PLAYER_TEXTURE = 1;
inline constexpr char DEFAULT_PLAYER_NAME[] = "You";
inline constexpr int CONTROLS_TYPE_TILT = 1;
inline constexpr int OPTION4_SILENT_FLIGHT = 2;
inline constexpr int FLAG_COUNT = 16;
inline constexpr int VEHICLE_COUNT = 8;

// Prefix followed by the decimal number, no separator: ("HPLevelRank", 7) gives "HPLevelRank7".
std::string levelKey(std::string_view prefix, int level);

// A saved count that only adds up (coins, points) stops at the int limits instead of wrapping
// round to a negative balance.
inline constexpr int addSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline constexpr bool isValidLevel(int level) {
    return level >= FIRST_LEVEL && level <= LEVEL_COUNT;
}

inline constexpr bool isValidGameType(int gameType) {
    return gameType >= toCode(GameType::Rally) && gameType <= toCode(GameType::SmashAndCrash);
}

inline constexpr bool isValidGameType(GameType gameType) {
    return isValidGameType(toCode(gameType));
}

// Every game type, in the menus' order.
inline constexpr GameType GAME_TYPES[] = {GameType::Rally, GameType::KnockOut, GameType::HP,
                                          GameType::SmashAndCrash};

// The game type's place in GAME_TYPES (0 … 3), for tables kept in that order.
inline constexpr int gameTypeIndex(GameType gameType) {
    return toCode(gameType) - toCode(GameType::Rally);
}

// A saved or recorded game type as the enum; GameType::None for a value that names none.
inline constexpr GameType toGameType(int value) {
    return isValidGameType(value) ? static_cast<GameType>(value) : GameType::None;
}

// The police chase and the smash game: played against the clock for targets, not laps.
inline constexpr bool isTargetGame(GameType gameType) {
    return gameType == GameType::HP || gameType == GameType::SmashAndCrash;
}

// The game type's name as the menus show it; empty for an invalid game type.
const char* gameTypeName(GameType gameType);
// Rank-key prefix of a game type in an encoding; empty for an invalid game type.
std::string_view rankKeyPrefix(GameType gameType, RankEncoding encoding);
// Best-final-score prefix of a game type; empty for an invalid game type.
std::string_view finalScoreKeyPrefix(GameType gameType);
// Reachable-maximum-score prefix of a game type; empty for an invalid game type.
std::string_view maximumScoreKeyPrefix(GameType gameType);
// Full rank key of a level; empty for an invalid game type.
std::string rankKey(GameType gameType, RankEncoding encoding, int level);

}  // namespace tr
