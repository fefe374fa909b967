#include "platform/sdl/sky_floor.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

// Points across the bottom edge of the screen that must lie on the ground.
constexpr float BOTTOM_SAMPLES[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr float NEAR_W = 1e-4f;

Vec4 toClip(const GroundPiece& g, const SkyView& v, float x, float z) {
    Vec3 w = Vec3(g.model * Vec4(x, g.hi.y, z, 1));
    if (g.bends) w += bend::offset(w, v.cameraPos, v.bend);
    return v.viewProj * Vec4(w, 1);
}

// Lowest screen height of the part of a segment (clip space) in front of the camera and
// between the screen's sides; `floor` keeps the lowest seen so far.
void lowestOnScreen(Vec4 a, Vec4 b, float& floor) {
    float t0 = 0, t1 = 1;
    // Inside where each is >= 0: in front of the camera, right of the left edge, left of
    // the right edge.
    auto clipTo = [&](float da, float db) {
        if (da < 0 && db < 0) return false;
        if (da < 0) t0 = std::max(t0, da / (da - db));
        if (db < 0) t1 = std::min(t1, da / (da - db));
        return t0 <= t1;
    };
    if (!clipTo(a.w - NEAR_W, b.w - NEAR_W)) return;
    if (!clipTo(a.w + a.x, b.w + b.x)) return;
    if (!clipTo(a.w - a.x, b.w - b.x)) return;
    for (float t : {t0, t1}) {
        const Vec4 p = a + (b - a) * t;
        floor = std::min(floor, p.y / p.w);
    }
}

// True when the view ray through this bottom-edge point meets the top face of a piece.
bool onGround(const std::vector<GroundPiece>& ground, const Mat4& inverseView, float screenX) {
    Vec4 nearP = inverseView * Vec4(screenX, -1, -1, 1),
         farP = inverseView * Vec4(screenX, -1, 1, 1);
    const Vec3 from = Vec3(nearP) / nearP.w, to = Vec3(farP) / farP.w;
    for (const auto& g : ground) {
        const Mat4 toLocal = glm::inverse(g.model);
        const Vec3 a = Vec3(toLocal * Vec4(from, 1)), b = Vec3(toLocal * Vec4(to, 1));
        if ((a.y - g.hi.y) * (b.y - g.hi.y) > 0) continue;
        const float t = (g.hi.y - a.y) / (b.y - a.y);
        const Vec3 p = a + (b - a) * t;
        if (p.x >= g.lo.x && p.x <= g.hi.x && p.z >= g.lo.z && p.z <= g.hi.z) return true;
    }
    return false;
}

}  // namespace

float skyFloor(const std::vector<GroundPiece>& ground, const SkyView& view) {
    if (ground.empty()) return -1;
    const Mat4 inverseView = glm::inverse(view.viewProj);
    for (float x : BOTTOM_SAMPLES)
        if (!onGround(ground, inverseView, x)) return -1;
    float floor = 1;
    for (const auto& g : ground) {
        const float depth = g.hi.z - g.lo.z;
        const int slices = std::max(1, static_cast<int>(std::ceil(depth / SKY_FLOOR_SLICE)));
        Vec4 left = toClip(g, view, g.lo.x, g.lo.z), right = toClip(g, view, g.hi.x, g.lo.z);
        lowestOnScreen(left, right, floor);
        for (int s = 1; s <= slices; ++s) {
            const float z = g.lo.z + depth * static_cast<float>(s) / static_cast<float>(slices);
            const Vec4 l = toClip(g, view, g.lo.x, z), r = toClip(g, view, g.hi.x, z);
            lowestOnScreen(left, l, floor);
            lowestOnScreen(right, r, floor);
            left = l;
            right = r;
        }
        lowestOnScreen(left, right, floor);
    }
    return std::clamp(floor, -1.0f, 1.0f);
}

}  // namespace eng::gl
