#pragma once
// Which level flow the game presents (the level selection with its completion screen, or the
// level board with its results sequence), kept in the store, and the conversion of the saved
// level ranks between the two flows' encodings. The app sets the flow at start-up; the menus
// and the race ask it which screens to build and which encoding to use.
#include <optional>
#include <string_view>

#include "progress/progress_keys.h"

namespace tr {

enum class LevelFlow { Selection, Board };

namespace keys {
// The saved choice of flow: "selection" or "board".
inline constexpr char LEVEL_FLOW[] = "LevelFlow";
}  // namespace keys

inline constexpr char LEVEL_FLOW_SELECTION[] = "selection";
inline constexpr char LEVEL_FLOW_BOARD[] = "board";

std::optional<LevelFlow> parseLevelFlow(std::string_view text);
const char* levelFlowName(LevelFlow flow);

// The saved flow; the level selection when none is saved or the saved text is unknown.
LevelFlow levelFlow();
RankEncoding rankEncodingForFlow(LevelFlow flow);
// The encoding of the saved flow: what the main menu's first-run set-up and its game-type
// unlock counts read and write.
RankEncoding rankEncodingForFlow();
// Rank values that mean locked and unlocked-without-podium in an encoding.
int lockedRank(RankEncoding encoding);
int unlockedRank(RankEncoding encoding);

// Whether the store holds any level rank of either encoding, or the first-run set-up.
bool storeHoldsProgress();
// A rank read in one encoding as the other reads it: locked and unlocked swap, podiums stay.
int convertRank(int value);
// Rewrites every level rank of every game type from one encoding into the other.
void convertRanks(RankEncoding from, RankEncoding to);
// Saves `flow` as the choice; when it differs from the saved one on a store with progress,
// the ranks are converted first so no level changes its lock or medal, and the first-run
// set-up is marked done so it cannot write over them. True when converted.
bool chooseLevelFlow(LevelFlow flow);

}  // namespace tr
