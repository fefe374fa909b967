#pragma once
// The drawn circuit of a route map: a level's waypoints joined into a closed line on a clear
// square picture. The race scene's route-map builder hangs it behind the waypoints.
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace content {

// Side of the picture in pixels.
constexpr int CIRCUIT_PICTURE_PIXELS = 160;

// Waypoints are map coordinates with (0, 0) in the middle of a square map `mapSize` wide; the
// line is three pixels thick, near-white and mostly opaque, everything else clear.
eng::TexturePtr circuitPicture(const std::vector<eng::Vec2>& waypoints, float mapSize);

}  // namespace content
