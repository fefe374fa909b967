#include "vehicles/opponent_animation_handling.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/rider_lean.h"

namespace tr {

namespace {
// The fractional part of n × the golden ratio covers [0, 1) evenly for any run of n.
constexpr float GOLDEN_FRACTION = 0.618034f;
}  // namespace

float OpponentAnimationHandling::standDelay(int n) {
    const float f = static_cast<float>(n) * GOLDEN_FRACTION;
    return (f - std::floor(f)) * STAND_STAGGER;
}

void OpponentAnimationHandling::Start() {
    startRoutine("startRiding", startRiding());
}

eng::Routine OpponentAnimationHandling::startRiding() {
    anim = getComponent<eng::Animation>();
    if (!anim) {
        eng::log("OpponentAnimationHandling: " + gameObject().name + " has no clip animation");
        co_return;
    }
    const rider::LeanStates leans = rider::setUpRider(*anim, leftRightAnimation);
    leanLeft = leans.left;
    leanRight = leans.right;
    co_await eng::WaitSeconds{standDelay(started_++)};
    if (anim) anim->play(rider::STANDING);
}

void OpponentAnimationHandling::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!anim || !race) return;
    if (leftRightAnimation) lean();
    // The rival holds its standing clip itself while the race is paused.
    if (race->isPaused == 1) return;
    eng::Animation& clips = *anim;
    if (race->raceStatus != RaceStatus::Waiting) {
        if (!riding_.playing(clips) && !jump_.playing(clips)) clips.crossFade(rider::RIDING);
        if (eng::AnimationState* s = riding_.in(clips)) s->speed = RIDING_SPEED;
        return;
    }
    if (!standing_.playing(clips)) clips.crossFade(rider::STANDING);
    if (eng::AnimationState* s = standing_.in(clips)) s->speed = STANDING_SPEED;
}

void OpponentAnimationHandling::lean() {
    const eng::WorldBendController* bend = GamePlay::agent->controller.get();
    // The world position is read only when the bend would change the input (on a straight
    // it holds the bend's value already).
    if (bend && inputHorizontal != -bend->bendVertical && transform().position().z > bend->bendBias)
        inputHorizontal = -bend->bendVertical;
    if (std::fabs(inputHorizontal) < BEND_DEAD_ZONE) inputHorizontal = 0;
    inputSteer = std::clamp(
        eng::lerp(inputSteer, inputHorizontal, eng::Time::deltaTime * LEAN_RATE), -1.0f, 1.0f);
    rider::showLean(left_.in(*anim), right_.in(*anim), inputSteer);
}

void OpponentAnimationHandling::playJump() {
    if (anim) anim->play(rider::JUMP);
}

void OpponentAnimationHandling::PlayStandingAnim() {
    if (anim) anim->play(rider::STANDING);
}

}  // namespace tr
