/*
 * Adds a fixed local turn each frame and normalizes the result, so rounding errors do not build
 * up.
 */
#include "vehicles/rotate_fan.h"

#include "platform/math.h"

namespace tr {

void RotateFan::LateUpdate() {
    eng::Transform& t = transform();
    const eng::Vec3 step(0, static_cast<float>(Y), static_cast<float>(Z));
    t.localRotation = glm::normalize(t.localRotation * eng::quatFromEuler(step));
}

}  // namespace tr
