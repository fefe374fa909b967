#pragma once
// What a finished race leaves in the store and says on its end screen: the rank and unlock
// writes of a podium, the best time, the flag of a finishing-table row and the outcome line.
// Pure rules over the saved store; the completion screen calls them once at the race end.
#include <string>

#include "progress/progress_keys.h"

namespace tr::race_record {

// Positions 1 … 3 win the race.
bool isPodium(int rank);

// The rank-key prefix a game type records podiums under; empty for the knock-out, which
// records nothing, and for an invalid game type.
std::string rankPrefix(GameType gameType);

// A podium `rank` in `level` under `prefix`: stores the rank when the level holds no better
// one (0 or less counts as none), and opens the next level when it is locked and exists.
// Returns the level freshly unlocked, or 0.
int recordPodium(const std::string& prefix, int level, int rank);
// Opens level + 1 under `prefix` when it exists and is locked, marking it freshly unlocked.
// Returns the level opened, or 0.
int unlockNext(const std::string& prefix, int level);

// Stores `seconds` as the level's best time when it is the first (no positive finite best
// kept) or a faster one. Returns whether it did.
bool recordBestTime(int level, float seconds);
// The level's best time as kept; an unusable saved value (negative, not a number) reads as 0.
float bestTime(int level);

// The flag picture index (0 … 15) of a table row's name: the player's own flag for the
// player's name, else the roster flag of the first roster entry with that name; -1 (no flag)
// for a name not in the roster.
int flagIndexFor(const std::string& name, const std::string& playerName, int selectedFlag);
// "SelectedFlag" as used: 1 … 16, anything else the default flag.
int clampedSelectedFlag(int saved);

// The end screen's plain line about how the ride ended, by the player's outcome code.
std::string outcomeText(Outcome reached, GameType gameType, int rank);
// "1st", "2nd", "3rd", "4th", … "11th", "12th", "13th", "21st".
std::string ordinal(int n);

}  // namespace tr::race_record
