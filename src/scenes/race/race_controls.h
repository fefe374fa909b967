#pragma once
// Builder of the race's on-screen controls: steering arrows at the bottom left; throttle,
// jump and nitro at the bottom right; the livery change beside them.
namespace eng {
class GameObject;
}

namespace tr::race_scene {

void buildRaceControls(eng::GameObject& hud);

}  // namespace tr::race_scene
