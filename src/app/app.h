#pragma once
// Runs the game from parsed options: store, log, backend, scenes and the frame loop.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Returns the process exit status.
int runApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// Writes every --set value to the open store.
void applySettings(const AppOptions& options);
// Prints the open store as KEY<TAB>kind<TAB>VALUE lines, sorted by key.
void dumpStore(std::ostream& out);

}  // namespace app
