#pragma once
// Builders of interface elements every screen shares: a canvas, an element on its parent, a
// full-size fill, the game's label and an image; the scenes, the advert cards and the share
// notice build their interfaces with them.
#include <string>

#include "platform/ui.h"

namespace tr::kit {

// Size of the screen every interface is laid out for, and the middle of a parent.
constexpr eng::Vec2 LAYOUT_SCREEN{1280, 720};
constexpr eng::Vec2 MIDDLE{0.5f, 0.5f};

// A root object with a canvas drawn in `order` (higher on top).
eng::GameObject& canvas(const std::string& name, int order);
eng::GameObject& uiElement(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                           eng::Vec2 position, eng::Vec2 size);
// An empty element stretched over the whole of its parent.
eng::GameObject& uiFill(eng::GameObject& parent, const std::string& name);
// A bold label with a soft dark outline, the look of every label of the game.
eng::Label& uiLabel(eng::GameObject& parent, const std::string& name, const std::string& text,
                    int fontSize, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);
eng::Image& uiImage(eng::GameObject& parent, const std::string& name, eng::Color color,
                    eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size,
                    eng::TexturePtr sprite = nullptr);

}  // namespace tr::kit
