/*
 * Derives the shadow's height, size and opacity each frame from the carrier's height and the rest
 * values stored by Start.
 */
#include "vehicles/ground_shadow.h"

#include <algorithm>

#include "race/game_play.h"
#include "vehicles/world_height.h"

namespace tr {

// Height 5 gives 1 - 0.4 * 0.5 = 0.8; from 10 up it stays 0.6.
float GroundShadow::shareAt(float height) {
    const float t = std::clamp(height / FULL_HEIGHT, 0.0f, 1.0f);
    return 1 - (1 - SMALLEST) * t;
}

void GroundShadow::Start() {
    // Update scales from these rest values, so the shrinking does not compound from frame to
    // frame.
    restScale_ = transform().localScale;
    if (auto* r = getComponent<eng::MeshRenderer>()) mat_ = r->material;
    if (mat_) restAlpha_ = mat_->color.a;
}

void GroundShadow::Update() {
    // A paused race stands still, and under a turned carrier each placing lands a little
    // off the last.
    if (const GamePlay* race = GamePlay::agent; race && race->isPaused == 1) return;
    const eng::GameObject* carrier = gameObject().parent();
    const float height = carrier ? carrier->transform.position().y : 0;
    holdWorldHeight(transform(), GROUND_LIFT, height);
    const float share = shareAt(height);
    transform().localScale = restScale_ * share;
    if (!mat_) return;
    const float fade = std::clamp(height / FULL_HEIGHT, 0.0f, 1.0f);
    mat_->color.a = restAlpha_ * (1 - (1 - FAINTEST) * fade);
}

}  // namespace tr
