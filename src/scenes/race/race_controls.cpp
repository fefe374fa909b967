#include "scenes/race/race_controls.h"

#include <string>

#include "content/library.h"
#include "hud/button_responder_controls.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

using Role = ButtonResponder_Controls::Role;

// A dark disc behind a light icon, glowing while pressed; the road shows through both.
const eng::Color ICON{1, 1, 1, 0.8f};
const eng::Color PLATE{0, 0, 0, 0.3f};
constexpr float ICON_SHARE = 0.7f;

struct ControlLayout {
    const char* name;
    Role role;
    const char* icon;
    eng::Vec2 anchor;
    eng::Vec2 position;
    float size;
};

// Nitro and jump hang from the right edge's middle, at the height tilt steering puts them.
constexpr ControlLayout CONTROLS[] = {
    {"SteerLeft", Role::STEER_LEFT, "left", {0, 0}, {110, 105}, 150},
    {"SteerRight", Role::STEER_RIGHT, "right", {0, 0}, {280, 105}, 150},
    {"Throttle", Role::THROTTLE, "throttle", {1, 0}, {-115, 115}, 170},
    {"Jump", Role::JUMP, "jump", {1, 0.5f}, {-255, -225}, 96},
    {"Nitro", Role::NITRO, "nitro", {1, 0.5f}, {-370, -225}, 96},
    {"Livery", Role::LIVERY, "livery", {1, 0}, {-115, 275}, 80},
};

void buildControl(eng::GameObject& hud, const ControlLayout& c) {
    auto& button = controlPlate(hud, c.name, c.icon, c.anchor, c.position, c.size)
                       .gameObject()
                       .addComponent<ButtonResponder_Controls>();
    button.buttonNumber = c.role;
    button.heldColor = CONTROL_HELD;
}

}  // namespace

eng::Image& controlPlate(eng::GameObject& parent, const std::string& name, const std::string& icon,
                         eng::Vec2 anchor, eng::Vec2 position, float size) {
    // A dark disc behind the icon keeps it readable over a bright road.
    eng::Image& plate = scenes::uiImage(parent, name, PLATE, anchor, position, eng::Vec2(size));
    plate.rounded = true;
    scenes::uiImage(plate.gameObject(), name + "Icon", ICON, scenes::MIDDLE, eng::Vec2(0),
                    eng::Vec2(size * ICON_SHARE), content::icon(icon));
    return plate;
}

void buildRaceControls(eng::GameObject& hud) {
    eng::GameObject& controls = scenes::uiFill(hud, "Controls");
    for (const ControlLayout& c : CONTROLS) buildControl(controls, c);
}

}  // namespace tr::race_scene
