/*
 * Picks and paces the rider's clips frame by frame from the race state, the bike's forward speed
 * and the steering input. Update is the hub: it blends the lean first, then hands over to stand or
 * ride, and it does nothing without an animation or a race. playJump stands apart from that loop
 * and looks the animation up itself when Start has not found it.
 */
#include "vehicles/animation_handling.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"
#include "vehicles/rider_lean.h"

namespace tr {

void AnimationHandling::Awake() {
    agent = this;
}

void AnimationHandling::Start() {
    agent = this;
    anim = getComponent<eng::Animation>();
    initialAnimSpeed = animationSpeed = rider::RIDING_SPEED;
    if (!anim) {
        eng::log("AnimationHandling: " + gameObject().name + " has no clip animation");
        return;
    }
    const rider::LeanStates leans = rider::setUpRider(*anim, leftRightAnimation);
    leanLeft = leans.left;
    leanRight = leans.right;
}

void AnimationHandling::OnDestroy() {
    // A rider destroyed after another has registered must not wipe the newer one's entry.
    if (agent == this) agent = nullptr;
}

void AnimationHandling::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!anim || !race) return;
    if (leftRightAnimation) lean();
    const Player* bike = GamePlay::player;
    if (race->isPaused == 1 || race->raceStatus == RaceStatus::Waiting || !bike) {
        stand();
        return;
    }
    ride(bike->speed.z);
}

void AnimationHandling::lean() {
    const float h = GamePlay::agent->inputHorizontal;
    const float dt = eng::Time::deltaTime;
    // The lean eases in and out instead of snapping: at 60 frames a second, full steering from
    // rest gives 4/60, about 0.07, in the first frame.
    if (std::fabs(h) > STEER_DEAD_ZONE)
        inputSteer = eng::lerp(inputSteer, h, dt * LEAN_IN_RATE);
    else
        inputSteer = eng::lerp(inputSteer, 0.0f, dt * LEAN_OUT_RATE);
    rider::showLean(*anim, inputSteer);
}

void AnimationHandling::ride(float v) {
    if (v > 0) {
        // A running jump clip is left to play out; fading to the riding loop here would cut it
        // short.
        if (!anim->isPlaying(rider::RIDING) && !anim->isPlaying(rider::JUMP))
            anim->crossFade(rider::RIDING);
        rider::setSpeed(*anim, rider::RIDING, std::min(v, MAX_RIDING_SPEED));
        return;
    }
    if (v < 0) {
        // Rolling back runs the loop backwards, without a fade.
        rider::setSpeed(*anim, rider::RIDING, std::max(v, -MAX_RIDING_SPEED));
        return;
    }
    // Reached at a speed of exactly zero.
    rider::crossFadeIfIdle(*anim, rider::STANDING);
    rider::setSpeed(*anim, rider::STANDING, STANDING_SPEED);
}

void AnimationHandling::stand() {
    rider::setSpeed(*anim, rider::STANDING, STANDING_SPEED);
    rider::crossFadeIfIdle(*anim, rider::STANDING);
}

void AnimationHandling::playJump() {
    if (!anim) anim = getComponent<eng::Animation>();
    if (!anim) return;
    anim->play(rider::JUMP);
}

}  // namespace tr
