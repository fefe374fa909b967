#pragma once
// Builder of the crash alert: the watcher and its hidden panel with continue, restart and
// leave.
#include "platform/object.h"

namespace tr {
class CrashedAlert;
}

namespace tr::race_scene {

CrashedAlert& buildCrashAlert(eng::GameObject& hud);

}  // namespace tr::race_scene
