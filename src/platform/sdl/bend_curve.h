#pragma once
// The world-bend curve, shared by the vertex shader and the tests: a vertex further ahead of
// the camera than the bias is pushed sideways (bend about the vertical axis) and down (bend
// about the horizontal axis) by the square of its distance beyond the bias.
#include <string>

#include "platform/math.h"

namespace eng::bend {

// Sideways units per squared unit beyond the bias, for a vertical bend amount of 1: at 100
// units beyond the bias a full bend moves the road 24 units, about half its width: a clear
// curve that still leaves the road ahead in view.
constexpr float VERTICAL_SCALE = 0.0024f;
// Drop per squared unit beyond the bias, for a horizontal bend amount of 1: the game's 0.01
// lowers the road about 11 units at 300 ahead, enough to round the horizon off.
constexpr float HORIZONTAL_SCALE = 0.0125f;
// Nothing behind or under the camera moves, however large the amounts.
constexpr float MAX_DISTANCE = 2000.0f;

struct Amounts {
    float vertical = 0;
    float horizontal = 0;
    float bias = 0;
};

// Distance of a world point beyond the bias, measured along +z from the camera.
float distanceBeyondBias(float pointZ, float cameraZ, float bias);
// Displacement of a world point for the given amounts.
Vec3 offset(const Vec3& worldPoint, const Vec3& cameraPosition, const Amounts& amounts);

// GLSL function `vec3 bendWorld(vec3 world, vec3 camera, vec3 amounts)` with the constants
// above written in, so the shader and `offset` cannot drift apart.
std::string glslFunction();

}  // namespace eng::bend
