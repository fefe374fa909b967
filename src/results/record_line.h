#pragma once
// How the player's records read on screen: the line a level screen shows under a level, and
// the "New record!" announcement the end screens spring in when a race beats the record.
#include <string>

#include "platform/object.h"
#include "progress/progress_keys.h"

namespace tr {

inline constexpr char NEW_RECORD_TEXT[] = "New record!";
// Shown in the records list for a level without a record.
inline constexpr char NO_RECORD_TEXT[] = "--";
// The announcement grows from nothing to its size in this long, overshooting a little.
inline constexpr float NEW_RECORD_POP_SECONDS = 0.4f;

// "Best 01:23:45", and in the target games "Best 01:23:45  420 pts" once a score is kept (on
// a second line for a narrow card); empty when the level has no record (a damaged saved one
// included).
std::string recordLine(GameType gameType, int level, bool scoreOnNewLine = false);
// The same figures without the word, for the records list: "01:23:45", "01:23:45  420 pts",
// or NO_RECORD_TEXT.
std::string recordFigures(GameType gameType, int level);

// Shows the announcement and springs it in; `announce` false keeps it hidden.
void showNewRecord(eng::GameObject& banner, bool announce);

}  // namespace tr
