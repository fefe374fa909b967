/*
 * Works out the bend twice from the same constants: offset computes it on the CPU, and
 * glslFunction prints the same steps as shader text.
 */
#include "platform/sdl/bend_curve.h"

#include <algorithm>
#include <cstdio>

namespace eng::bend {

float distanceBeyondBias(float pointZ, float cameraZ, float bias) {
    return std::clamp(pointZ - cameraZ - bias, 0.0f, MAX_DISTANCE);
}

Vec3 offset(const Vec3& worldPoint, const Vec3& cameraPosition, const Amounts& amounts) {
    const float d = distanceBeyondBias(worldPoint.z, cameraPosition.z, amounts.bias);
    const float d2 = d * d;
    return {amounts.vertical * VERTICAL_SCALE * d2, -amounts.horizontal * HORIZONTAL_SCALE * d2, 0};
}

std::string glslFunction() {
    char buf[512];
    // Nine significant digits carry a float over exactly, and the # keeps the decimal point GLSL
    // floats need: 2000 prints as 2000.00000.
    std::snprintf(buf, sizeof buf,
                  "vec3 bendWorld(vec3 world, vec3 camera, vec3 amounts) {\n"
                  "    float d = clamp(world.z - camera.z - amounts.z, 0.0, %#.9g);\n"
                  "    float d2 = d * d;\n"
                  "    return world + vec3(amounts.x * %#.9g * d2, -amounts.y * %#.9g * d2, 0.0);\n"
                  "}\n",
                  MAX_DISTANCE, VERTICAL_SCALE, HORIZONTAL_SCALE);
    return buf;
}

}  // namespace eng::bend
