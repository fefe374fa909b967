/*
 * Turns the rectangle by an angle scaled with frame time, so a full turn takes 6 seconds at any
 * frame rate.
 */
#include "vehicles/rotate_circle.h"

#include "platform/time.h"

namespace tr {

void RotateCircle::Start() {
    _rect = eng::rectOf(gameObject());
}

void RotateCircle::Update() {
    if (!_rect) return;
    _rect->transform().rotate(eng::Vec3(0, 0, 1), DEGREES_PER_SECOND * eng::Time::deltaTime);
}

}  // namespace tr
