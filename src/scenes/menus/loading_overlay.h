#pragma once
// The "Loading…" cover a menu shows just before it loads the next scene; hidden until then.
#include "platform/object.h"

namespace tr::menu_scene {

eng::GameObject& buildLoadingOverlay();

}  // namespace tr::menu_scene
