/*
 * Implements the blending, stepping and rotation helpers on top of glm. The blends clamp t first,
 * so they do not run past their end points. quatFromEuler and eulerFromQuat depend on the same y *
 * x * z product, so a change of order in one must be made in the other.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * clamp01(t);
}

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color32 lerp(const Color32& a, const Color32& b, float t) {
    t = clamp01(t);
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        // Worked in float because a falling channel has a negative difference. From 10 to 13 at t
        // = 0.5 gives 11.5, which rounds to 12.
        const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
        return static_cast<std::uint8_t>(std::lround(v));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Lands exactly on the target once it is within reach: from 0 to 10 in steps of 3 gives 3, 6, 9,
// 10.
float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Quat identityQuat() {
    return Quat(1, 0, 0, 0);
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    // An axis this short has no usable direction, and dividing by its length could give NaN.
    if (len < 1e-9f) return identityQuat();
    const Vec3 unit = axis / len;
    const float angle = degrees * DEG2RAD;
    // No turn (most wheels at rest, a coin's unturned axes): the sine of a zero is that zero
    // and its cosine is 1, so the library's answer needs neither.
    if (angle == 0) return Quat(1, unit * (angle * 0.5f));
    return glm::angleAxis(angle, unit);
}

Quat quatFromEuler(const Vec3& d) {
    const Quat qx = angleAxis(d.x, {1, 0, 0});
    const Quat qy = angleAxis(d.y, {0, 1, 0});
    const Quat qz = angleAxis(d.z, {0, 0, 1});
    // A quaternion product acts from right to left, so qz turns first.
    return qy * qx * qz;
}

namespace {
float wrap360(float deg) {
    // fmod keeps the sign: -90 stays -90 and becomes 270 below. A tiny negative plus 360 can round
    // to 360 itself, which the second check brings to 0.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vec3 eulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of y * x * z; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    // With x near 90 degrees either way, y and z turn about the same line and cannot be told
    // apart, so the whole turn goes to y. The limit is reached at about 89.2 degrees, from where x
    // snaps to 90.
    if (std::fabs(sinX) > 0.9999f) {
        x = std::copysign(90.0f, sinX) * DEG2RAD;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        // Both arguments carry the same positive factor, the cosine of x, which atan2 cancels; z
        // below works alike.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {wrap360(x * RAD2DEG), wrap360(y * RAD2DEG), wrap360(z * RAD2DEG)};
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
           a.z + (bb.z - a.z) * t);
    const float len = glm::length(r);
    return len < 1e-9f ? identityQuat() : r / len;
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, clamp01(t));
}

}  // namespace eng
