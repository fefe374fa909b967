#pragma once
// Where the sky backdrop can show. The backdrop is drawn behind everything, so every pixel
// it spans is at least depth-tested; on a software rasteriser that costs as much as a layer
// of paint. Below the outline of the wide ground meshes (as the shader bends them) nothing
// of the sky is seen, so the scene renderer draws the backdrop from that height up.
#include <vector>

#include "platform/math.h"
#include "platform/sdl/bend_curve.h"

namespace eng::gl {

// One wide flat mesh: its placement and local bounds (its top face at hi.y).
struct GroundPiece {
    Mat4 model{1};
    Vec3 lo{0}, hi{0};
    bool bends = true;
};

struct SkyView {
    Mat4 viewProj{1};
    Vec3 cameraPos{0};
    bend::Amounts bend;
};

// The lowest screen height (-1 bottom … 1 top) at which the sky can show, or -1 (the whole
// screen) unless the ground covers the bottom edge of the screen.
float skyFloor(const std::vector<GroundPiece>& ground, const SkyView& view);

// The ground's outline is followed in slices this deep along z.
constexpr float SKY_FLOOR_SLICE = 30;

}  // namespace eng::gl
