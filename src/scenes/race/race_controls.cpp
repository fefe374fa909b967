#include "scenes/race/race_controls.h"

#include <string>

#include "content/library.h"
#include "hud/button_responder_controls.h"
#include "race/race_scene_state.h"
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
    eng::Vec2 wideAnchor, widePosition;
    eng::Vec2 tallAnchor, tallPosition;
    float size;
};

constexpr eng::Vec2 BOTTOM_LEFT{0, 0};
constexpr eng::Vec2 BOTTOM_RIGHT{1, 0};
constexpr eng::Vec2 RIGHT_MIDDLE{1, 0.5f};

// On a wide screen nitro and jump hang from the right edge's middle, at the height tilt
// steering puts them. A tall screen has no room beside the bike, so there every right-hand
// control stacks in one column at the edge, and the bottom row rises clear of the gauges.
constexpr ControlLayout CONTROLS[] = {
    {"SteerLeft", Role::STEER_LEFT, "left", BOTTOM_LEFT, {110, 105}, BOTTOM_LEFT, {110, 135}, 150},
    {"SteerRight",
     Role::STEER_RIGHT,
     "right",
     BOTTOM_LEFT,
     {280, 105},
     BOTTOM_LEFT,
     {280, 135},
     150},
    {"Throttle",
     Role::THROTTLE,
     "throttle",
     BOTTOM_RIGHT,
     {-115, 115},
     BOTTOM_RIGHT,
     {-115, 145},
     170},
    {"Jump", Role::JUMP, "jump", RIGHT_MIDDLE, {-255, -225}, BOTTOM_RIGHT, {-115, 300}, 96},
    {"Nitro", Role::NITRO, "nitro", RIGHT_MIDDLE, {-370, -225}, BOTTOM_RIGHT, {-115, 415}, 96},
    {"Livery", Role::LIVERY, "livery", BOTTOM_RIGHT, {-115, 275}, BOTTOM_RIGHT, {-115, 520}, 80},
};

void buildControl(eng::GameObject& hud, OrientationLayout& layout, const ControlLayout& c) {
    eng::Image& plate = controlPlate(hud, c.name, c.icon, c.wideAnchor, c.widePosition, c.size);
    layout.place(eng::rectOf(plate.gameObject()), c.wideAnchor, c.widePosition, c.tallAnchor,
                 c.tallPosition);
    RaceSceneState::current.buttons.emplace_back(&plate.gameObject());
    auto& button = plate.gameObject().addComponent<ButtonResponder_Controls>();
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

OrientationLayout& hudLayout(eng::GameObject& hud) {
    if (auto* layout = hud.getComponent<OrientationLayout>()) return *layout;
    return hud.addComponent<OrientationLayout>();
}

void buildRaceControls(eng::GameObject& hud) {
    eng::GameObject& controls = scenes::uiFill(hud, "Controls");
    OrientationLayout& layout = hudLayout(hud);
    for (const ControlLayout& c : CONTROLS) buildControl(controls, layout, c);
}

}  // namespace tr::race_scene
