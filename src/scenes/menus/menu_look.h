#pragma once
// The look every menu screen shares: rounded button plates with a centred label, dark
// panels, and the layer (its own canvas) that a pop-up sits on.
#include <functional>
#include <string>

#include "menus/bound_button.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace tr::menu_scene {

// Every menu is laid out inside this square of the 1280 × 720 layout, which every window
// shape shows whole (a 9:16 portrait window is this wide, a 16:9 one this high).
constexpr float SAFE_SIDE = 720;
constexpr int BUTTON_FONT = 28;
const eng::Color BUTTON_PLATE{0.95f, 0.6f, 0.1f, 0.95f};
const eng::Color QUIET_PLATE{0.3f, 0.36f, 0.5f, 0.95f};
const eng::Color PANEL_COLOR{0.05f, 0.06f, 0.09f, 0.97f};

// A rounded plate for a button, without label or behaviour.
eng::GameObject& buttonPlate(eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                             eng::Vec2 size, eng::Color plate = BUTTON_PLATE);
// Labels a plate and binds its click to `onClick`.
BoundButton& bindPlate(eng::GameObject& plate, const std::string& text,
                       std::function<void()> onClick, int fontSize = BUTTON_FONT);
// A button plate labelled `text` whose click runs `onClick`.
BoundButton& menuButton(eng::GameObject& parent, const std::string& name, const std::string& text,
                        eng::Vec2 position, eng::Vec2 size, std::function<void()> onClick,
                        eng::Color plate = BUTTON_PLATE, int fontSize = BUTTON_FONT);
// A dark rounded panel in the middle of `parent` with `title` near its top.
eng::GameObject& menuPanel(eng::GameObject& parent, const std::string& name,
                           const std::string& title, eng::Vec2 size, eng::Vec2 position);
// A canvas in `order` holding an element over the whole screen (returned).
eng::GameObject& menuLayer(const std::string& name, int order);
// The same, dimming what lies below: the layer of a pop-up that takes every press and key.
eng::GameObject& modalLayer(const std::string& name, int order);

}  // namespace tr::menu_scene
