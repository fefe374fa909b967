#include "vehicles/camera_mount.h"

#include <algorithm>

namespace tr {

void CameraMount::Start() {
    restY_ = transform().localPosition.y;
}

float CameraMount::localHeight(float height) const {
    // Below the road (never, but a bad frame should not lift the camera) nothing is cancelled.
    return restY_ - std::max(height, 0.0f) * (1 - RISE_SHARE);
}

void CameraMount::Update() {
    const eng::GameObject* bike = gameObject().parent();
    if (!bike) return;
    transform().localPosition.y = localHeight(bike->transform.position().y);
}

}  // namespace tr
