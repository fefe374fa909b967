#pragma once
// Runs the game from parsed options: store, log, backend, scenes and the frame loop.
#include <iosfwd>
#include <string>
#include <string_view>

#include "app/options.h"

namespace app {

// Returns the process exit status.
int runApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// Writes every --set value to the open store.
void applySettings(const AppOptions& options);
// Prints the open store as KEY<TAB>kind<TAB>VALUE lines, sorted by key, keys and values
// escaped so that one line is always one key.
void dumpStore(std::ostream& out);
// Backslash, tab, newline and carriage return as \\ \t \n \r; other control bytes as \xHH.
std::string escapeDumpField(std::string_view text);

}  // namespace app
