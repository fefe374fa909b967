#pragma once
// Builder of the health and fuel gauges at the bottom middle of the race screen, below the
// bike: health and fuel bars in the lap races, the warning health bar in the target games.
#include "platform/object.h"

namespace tr::race_scene {

void buildGauges(eng::GameObject& hud);

}  // namespace tr::race_scene
