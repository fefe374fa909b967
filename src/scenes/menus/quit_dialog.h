#pragma once
// "Quit the game?" with Yes and No, over the main menu.
#include "menus/bound_button.h"
#include "menus/quit_prompt.h"

namespace tr::menu_scene {

struct QuitDialog {
    QuitPrompt* prompt = nullptr;
    BoundButton* yes = nullptr;
    BoundButton* no = nullptr;
};

QuitDialog buildQuitDialog();

}  // namespace tr::menu_scene
