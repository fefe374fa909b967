#pragma once
// Picks the level of detail a mesh is drawn at: its far stand-in (and that one's, in turn)
// once what the stand-in leaves out would show smaller than FAR_PIXELS on screen. Driven by
// the scene renderer for every mesh it gathers; pure arithmetic, no GL.
#include "platform/math.h"
#include "platform/resources.h"

namespace eng::gl {

// Below this many pixels on screen a stand-in's error goes unseen.
constexpr float FAR_PIXELS = 1.5f;

// Screen pixels a thing one unit across spans at one unit's distance, for a view of this
// vertical field of view and height in pixels.
float pixelsPerUnit(float fieldOfViewDegrees, int screenHeight);

// The mesh to draw for `mesh` placed by `model`, seen from `camera`; `mesh` itself when it
// has no stand-in or is near enough.
const MeshPtr& detailFor(const MeshPtr& mesh, const Mat4& model, const Vec3& camera,
                         float pixelsPerUnit);

}  // namespace eng::gl
