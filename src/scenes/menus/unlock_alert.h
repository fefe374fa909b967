#pragma once
// The main menu's alert: a message panel that pops up over the game-type buttons (a lock
// explained, the drift mode announced, or a game type celebrated behind a dimmed backdrop
// with an OK button).
#include "menus/bound_button.h"
#include "menus/gui_events.h"

namespace tr::menu_scene {

// Returns the congratulation's OK button (the alert's last child).
BoundButton& buildUnlockAlert(GUIEvents& events);

}  // namespace tr::menu_scene
