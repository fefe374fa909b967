#pragma once
// The player's read-outs (position and its suffix, lap or count, timer, speed, time left) as
// outlined text in a strip at the top of the screen, on an interface layer of the bike's own.
#include "platform/object.h"
#include "vehicles/player.h"

namespace tr::race_scene {

void buildReadOuts(eng::GameObject& bikeRoot, Player& bike);

}  // namespace tr::race_scene
