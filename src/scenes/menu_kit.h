#pragma once
// The look the menu scenes share: a plain backdrop camera, rounded button plates with a
// centred caption, and the loading overlay shown while the next scene loads.
#include <functional>
#include <string>

#include "platform/object.h"
#include "platform/ui.h"
#include "ui/action_button.h"
#include "ui/gradient.h"

namespace scenes {

inline const eng::Color MENU_BACKDROP = eng::Color::rgba8(24, 36, 64);
inline const eng::Color BUTTON_PLATE = eng::Color(0.95f, 0.6f, 0.1f, 0.95f);
inline const eng::Color CARD_PLATE = eng::Color(0.16f, 0.24f, 0.4f, 0.95f);

// Starts the menu scene's state and the interface's afresh: the first step of a menu scene's
// builder, so nothing of the screen before carries into it.
void freshMenuScene();
// A camera that only clears the screen, for scenes that are all interface.
void backdropCamera(eng::Color color = MENU_BACKDROP);
// A rounded plate with `caption` that runs `onClick` when clicked.
tr::ActionButton& menuButton(eng::GameObject& parent, const std::string& name,
                             const std::string& caption, eng::Vec2 anchor, eng::Vec2 position,
                             eng::Vec2 size, std::function<void()> onClick);
// Gives a title the gold gradient of the menus' headings.
tr::Gradient& titleGradient(eng::GameObject& title);
// A dimming cover over the whole canvas saying the next screen is on its way; hidden.
eng::GameObject& loadingOverlay(eng::GameObject& canvas);

}  // namespace scenes
