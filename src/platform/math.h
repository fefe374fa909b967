#pragma once
// Value types of the engine: vectors, rotations (quaternions with Euler angles in degrees),
// colours, and the few helpers the game needs on top of glm.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Four 8-bit channels, as some interface colours are given.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

Color lerp(const Color& a, const Color& b, float t);

// A colour in four 8-bit channels, as interface effects keep theirs.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
    constexpr Color toColor() const { return Color::rgba8(r, g, b, a); }
};
// Channel by channel, rounded to the nearest step; t clamped to [0, 1].
Color32 lerp(const Color32& a, const Color32& b, float t);

constexpr float DEG2RAD = 0.017453292f;
constexpr float RAD2DEG = 57.29578f;

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);
// Inverse of quatFromEuler; each angle in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Normalised linear interpolation of rotations, t clamped to [0, 1].
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
Quat identityQuat();

float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float clamp01(float v);
float moveTowards(float current, float target, float maxDelta);

// Equal to the bit (+0 and -0 differ, a NaN equals itself): what a cache made from values
// compares them by, since any change in them may change what was made.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace eng
