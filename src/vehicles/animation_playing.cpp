/*
 * Eases a rider's lean towards the amplified steering input, skipping the frame when there is no
 * clip animation or no race.
 */
#include "vehicles/animation_playing.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/time.h"
#include "race/game_play.h"
#include "vehicles/rider_lean.h"

namespace tr {

void AnimationPlaying::Start() {
    auto* anim = getComponent<eng::Animation>();
    if (!anim) {
        eng::log("AnimationPlaying: " + gameObject().name + " has no clip animation");
        return;
    }
    rider::setUpLean(*anim);
    leanLeft = anim->state(rider::LEFT);
    leanRight = anim->state(rider::RIGHT);
}

void AnimationPlaying::Update() {
    auto* anim = getComponent<eng::Animation>();
    if (!anim || !GamePlay::agent) return;
    // The target may lie beyond the clamp, so full lean is really reached: input 1 at 0.02 s a
    // frame gives 0.4, 0.72, 0.976, then 1.
    const float target = STEER_GAIN * GamePlay::agent->inputHorizontal;
    inputSteer =
        std::clamp(eng::lerp(inputSteer, target, eng::Time::deltaTime * LEAN_RATE), -1.0f, 1.0f);
    rider::showLean(*anim, inputSteer);
}

}  // namespace tr
