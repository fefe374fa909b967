#pragma once
// Builders of the route maps: one map per level (waypoints, the drawn circuit, the player's
// arrow) under the map selecter, which keeps the race's level and drops the others.
#include "platform/object.h"

namespace tr::race_scene {

// Side of a map in interface units; waypoints are given in this square.
inline constexpr float MAP_SIZE = 200;

// Every level's map under `mapLayer`, in level order.
void buildMaps(eng::GameObject& mapLayer);

}  // namespace tr::race_scene
