#pragma once
// The racer roster: the fixed table of rival names and the saved draw of the 15 rivals of a race.
// The level preview draws a selection; the preview, race set-up and completion screen read it.
#include <array>
#include <string>
#include <vector>

namespace tr {

class Monitor {
  public:
    static constexpr int ROSTER_SIZE = 100;
    static constexpr int RIVAL_COUNT = 15;
    static constexpr char SEPARATOR = ';';

    // A rival's flag is its roster index mod FLAG_COUNT; equal names may carry different flags.
    static const std::array<std::string, ROSTER_SIZE> playerNames;

    // Draws 15 rivals with distinct flags and names, none with the player's flag, and saves
    // them.
    static void shufflePlayerIndexes();
    // The saved selection in saved order; a missing or malformed one is drawn afresh and saved.
    static std::vector<int> getSelectedPlayersIndexes();
};

}  // namespace tr
