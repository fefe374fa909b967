#include "vehicles/camera_mount.h"

#include <algorithm>

namespace tr {

void CameraMount::Start() {
    restY_ = transform().localPosition.y;
    restZ_ = transform().localPosition.z;
}

float CameraMount::localZ(float height) const {
    return restZ_ - std::max(height, 0.0f) * PULL_BACK;
}

float CameraMount::localHeight(float height) const {
    // Below the road (never, but a bad frame should not lift the camera) nothing is cancelled.
    return restY_ - std::max(height, 0.0f) * (1 - RISE_SHARE);
}

void CameraMount::Update() {
    const eng::GameObject* bike = gameObject().parent();
    if (!bike) return;
    const float height = bike->transform.position().y;
    transform().localPosition.y = localHeight(height);
    transform().localPosition.z = localZ(height);
}

}  // namespace tr
