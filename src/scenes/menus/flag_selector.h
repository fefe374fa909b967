#pragma once
// The flag-choice panel of the main menu: a grid of every flag, each a choice button.
#include <vector>

#include "menus/button_responder_flag.h"

namespace tr::menu_scene {

// Builds the panel for `mainButton` and returns its choice buttons in reading order.
std::vector<ButtonListener*> buildFlagSelector(ButtonResponderFlag& mainButton);

}  // namespace tr::menu_scene
