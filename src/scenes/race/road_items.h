#pragma once
// Builders of what stands on the road: the pick-up sets (fuel, nitro and coins), the
// knock-out checkpoint gate and the bend sign board. The race manager and the route maps
// hand them to the road.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace tr::race_scene {

// The pick-up sets in the order of pickUpSetNames(); each is led by the pick-up it is named after.
std::vector<eng::Template> pickUpSetTemplates();
// The set of that name, or an empty template for an unknown name.
eng::Template pickUpSetByName(const std::string& name);
eng::Template checkpointTemplate();
eng::Template signBoardTemplate();

}  // namespace tr::race_scene
