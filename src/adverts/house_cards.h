#pragma once
// The house adverts' cards: the game advertising itself from the player's progress, read from
// the saved store: a game type the player has not tried yet, the next level they are one
// podium away from. The house advertising service asks for one each time it shows an advert.
#include <string>
#include <vector>

#include "progress/progress_keys.h"

namespace tr {

struct HouseCard {
    std::string title;
    std::string body;
};

class HouseCards {
  public:
    // Every card the player's progress offers now, the default card last.
    static std::vector<HouseCard> candidates();
    // The card for an advert's `turn` (0, 1, 2, …): the candidates in rotation.
    static HouseCard pick(int turn);
    // Whether any level of the game type has a podium or a score saved.
    static bool tried(GameType gameType);
    // Whether the menus offer the game type yet.
    static bool open(GameType gameType);
    // The first locked level whose level before is open, in the saved game type's ladder
    // (the lap race's when none is saved); 0 when every level is open.
    static int nextLockedLevel(GameType gameType);
};

}  // namespace tr
