#pragma once
// Builders of the route maps: one map per level (waypoints, the drawn circuit, the player's
// arrow) under the map selecter, which keeps the race's level and drops the others.
#include "platform/object.h"

namespace tr::race_scene {

// Every level's map under `mapLayer`, in level order.
void buildMaps(eng::GameObject& mapLayer);

}  // namespace tr::race_scene
