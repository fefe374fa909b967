#pragma once
// Builders of the rivals' and the traffic's templates (racing bikes, cars, the truck) with
// their liveries; the race manager instantiates them for the field.
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace tr::race_scene {

// Rival paintwork, indexed by roster flag.
std::vector<eng::TexturePtr> rivalLiveries();
// Every racing bike, then every car, then the truck.
std::vector<eng::Template> opponentTemplates();

}  // namespace tr::race_scene
