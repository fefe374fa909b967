#include "platform/sdl/detail_level.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

// Distance from `camera` to the nearest point of the mesh's bounds as placed (the box
// round its eight placed corners).
float nearestDistance(const Mesh& mesh, const Mat4& model, const Vec3& camera) {
    Vec3 lo(0), hi(0);
    for (int c = 0; c < 8; ++c) {
        const Vec3 corner(c & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                          c & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                          c & 4 ? mesh.boundsMax.z : mesh.boundsMin.z);
        const Vec3 w = Vec3(model * Vec4(corner, 1));
        lo = c == 0 ? w : glm::min(lo, w);
        hi = c == 0 ? w : glm::max(hi, w);
    }
    return glm::length(camera - glm::clamp(camera, lo, hi));
}

float largestScale(const Mat4& model) {
    return std::max(
        {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
}

}  // namespace

float pixelsPerUnit(float fieldOfViewDegrees, int screenHeight) {
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
    return static_cast<float>(std::max(screenHeight, 1)) * 0.5f /
           std::tan(glm::radians(fov) * 0.5f);
}

const MeshPtr& detailFor(const MeshPtr& mesh, const Mat4& model, const Vec3& camera,
                         float pixelsPerUnit) {
    const MeshPtr* chosen = &mesh;
    while (*chosen && (*chosen)->far && (*chosen)->farError > 0) {
        const Mesh& near = **chosen;
        const float distance = nearestDistance(near, model, camera);
        const float pixels = near.farError * largestScale(model) * pixelsPerUnit;
        // Inside the bounds, or with the error still showing: this one it is.
        if (pixels >= FAR_PIXELS * distance) break;
        chosen = &near.far;
    }
    return *chosen;
}

}  // namespace eng::gl
