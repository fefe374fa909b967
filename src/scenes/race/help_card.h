#pragma once
// Builder of the target games' help: the card (picture, the game's task, how to close it, and
// its resume and don't-show-again buttons) on a layer above the race interface, and the race's
// "?" button that opens it.
#include "platform/object.h"

namespace tr {
class GamePlay;
}

namespace tr::race_scene {

// Builds the card on its own layer (kept with the race's layers in `gp`) and the "?" on `hud`.
void buildHelp(GamePlay& gp, eng::GameObject& hud);

}  // namespace tr::race_scene
