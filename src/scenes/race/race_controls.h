#pragma once
// Builder of the race's on-screen controls: steering arrows at the bottom left; throttle,
// jump and nitro at the bottom right; the livery change beside them. A tall (portrait) screen
// stacks the right-hand ones in a column at the edge, clear of the bike.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "ui/orientation_layout.h"

namespace tr::race_scene {

// The colour a control's disc glows in while pressed.
inline const eng::Color CONTROL_HELD{1, 0.75f, 0.2f, 0.55f};

void buildRaceControls(eng::GameObject& hud);
// The placer, on the race interface's canvas, of the pieces that sit one way on a wide
// screen and another on a tall one.
OrientationLayout& hudLayout(eng::GameObject& hud);
// A dark disc behind a light icon, the look of every on-screen race control; returns the disc.
eng::Image& controlPlate(eng::GameObject& parent, const std::string& name, const std::string& icon,
                         eng::Vec2 anchor, eng::Vec2 position, float size);

}  // namespace tr::race_scene
