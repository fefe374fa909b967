#pragma once
// Builder of the pause button and the hidden pause screen (resume, restart, leave).
#include "platform/object.h"

namespace tr {
class CrashedAlert;
class GamePlay;
}  // namespace tr

namespace tr::race_scene {

// Restart and leave act through `alert`, as they do on the crash alert.
void buildPauseScreen(GamePlay& gp, eng::GameObject& hud, CrashedAlert& alert);

}  // namespace tr::race_scene
