#pragma once
// The game's icon: a rider seen from behind on a road into a low sun, painted at any size for
// the window at run time, and at build time for the desktop's icon sizes and as an SVG.
#include <cstdint>
#include <string>
#include <vector>

#include "content/painter.h"

namespace content {

// An anti-aliased square icon, `size` pixels a side, transparent outside its rounded corners.
Painter paintAppIcon(int size);

// The same icon as 8-bit RGBA, the top row first (as window systems and PNG files take it).
std::vector<std::uint8_t> appIconRgba(int size);

// The same shapes as a scalable SVG document.
std::string appIconSvg();

}  // namespace content
