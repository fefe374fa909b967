#pragma once
// Builder of the lap race's standings panel: six rows of position and name under the rank
// line's top, each on a plate the panel tints for the player's row.
namespace eng {
class GameObject;
}

namespace tr::race_scene {

void buildStandingsPanel(eng::GameObject& hud);

}  // namespace tr::race_scene
