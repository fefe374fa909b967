#pragma once
// The main menu's own layer: the title, the store's notice, the name row with the flag
// button, and the game-type buttons bound to the menu's handlers.
#include <vector>

#include "menus/bound_button.h"
#include "menus/button_responder_flag.h"
#include "menus/gui_events.h"
#include "menus/main_menu.h"
#include "menus/name_field.h"

namespace tr::menu_scene {

// What the other layers of the main menu hook onto.
struct MainPanel {
    eng::GameObject* layer = nullptr;
    ButtonResponderFlag* flagButton = nullptr;
    NameField* nameField = nullptr;
    BoundButton* lapRace = nullptr;
    BoundButton* quit = nullptr;
    // Reading order, for keyboard and pad navigation.
    std::vector<ButtonListener*> buttons;
};

MainPanel buildMainPanel(MainMenu& menu, GUIEvents& events);

}  // namespace tr::menu_scene
