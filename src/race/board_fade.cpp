/*
 * Projects the corners of the board's mesh bounds to the screen each frame, tests the rectangle
 * around them against two interface boxes, and moves the material's alpha towards the result.
 * Start() keeps the material that LateUpdate() writes to; without one, no fading is done.
 */
#include "race/board_fade.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "race/race_scene_state.h"

namespace tr {

void BoardFade::Start() {
    if (auto* r = getComponent<eng::MeshRenderer>()) mat_ = r->material;
    if (!mat_) eng::log("BoardFade: " + gameObject().name + " has no material to fade");
}

bool BoardFade::behindInterface(int width, int height) const {
    const RaceSceneState& scene = RaceSceneState::current;
    const eng::Camera* camera = eng::Camera::main();
    const auto* r = getComponent<eng::MeshRenderer>();
    if (!camera || !r || !r->mesh) return false;
    const eng::Mat4 world = transform().worldMatrix();
    const eng::Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
    // Starts inside out, so the first projected corner sets both ends.
    eng::Vec2 low(1e9f), high(-1e9f);
    bool seen = false;
    // Corners behind the camera are left out: a board passing overhead still shows its front.
    for (int c = 0; c < 8; ++c) {
        // The three bits of c choose low or high per axis: c = 5 takes hi.x, lo.y and hi.z.
        const eng::Vec3 corner(
            world * eng::Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1));
        eng::Vec2 p;
        if (!camera->worldToScreen(corner, width, height, p)) continue;
        low = glm::min(low, p);
        high = glm::max(high, p);
        seen = true;
    }
    if (!seen) return false;
    const float reach = REACH_SHARE * static_cast<float>(height);
    // An overlap test with each side of the box drawn in by the reach: on a screen 1000 high, a
    // board 15 into the box does not count, one 25 in does.
    const auto reaches = [&](const RaceSceneState::ScreenBox& b) {
        return b.known() && low.x < b.right - reach && high.x > b.left + reach &&
               low.y < b.top - reach && high.y > b.bottom + reach;
    };
    return reaches(scene.readOutsBox) || reaches(scene.routeMapBox);
}

void BoardFade::LateUpdate() {
    if (!mat_) return;
    const bool behind = behindInterface(eng::Input::screenWidth(), eng::Input::screenHeight());
    const float target = behind ? BEHIND_ALPHA : 1.0f;
    float& a = mat_->color.a;
    // The full change of 0.75 takes 0.075 seconds; min and max stop it at the target, however long
    // the frame.
    const float step = FADE_RATE * eng::Time::deltaTime;
    a = a < target ? std::min(target, a + step) : std::max(target, a - step);
}

}  // namespace tr
