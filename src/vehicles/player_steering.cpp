// Player: steering, the road-edge effects and the jump.
#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/road_units.h"
#include "race/sound_base.h"
#include "vehicles/animation_handling.h"
#include "vehicles/player.h"

namespace tr {

namespace {

void showEffect(const eng::Ref<eng::ParticleEffect>& effect, bool active) {
    if (effect) effect->gameObject().setActive(active);
}

}  // namespace

void Player::manageSteering() {
    const GamePlay& race = *GamePlay::agent;
    const float v = speed.z;
    const float dt = eng::Time::deltaTime;
    const float input = race.inputHorizontal;
    rotY_ = input * YAW_PER_INPUT_SPEED * v;
    if (race.control_type == GamePlay::Tilt) rotY_ *= 0.5f;
    rotY_ = std::clamp(rotY, -YAW_LIMIT, YAW_LIMIT);
    if (innerCar) {
        eng::Transform& inner = innerCar->transform;
        inner.localRotation = eng::nlerp(inner.localRotation,
                                         eng::quatFromEuler(eng::Vec3(0, rotY, 0)), dt * YAW_RATE);
    }
    // A bike without a top speed has no steering to scale.
    if (input != 0 && maxSpeed > 0) {
        eng::Vec3 p = transform().position();
        const float factor = eng::clamp01(dt * SIDEWAYS_RATE * v / maxSpeed);
        p.x = eng::lerp(p.x, p.x + race.handlingMultiplier * input, factor);
        transform().setPosition(p);
    }
    const bool dust = std::fabs(input) > DUST_INPUT;
    showEffect(dustRight, dust);
    showEffect(dustLeft, dust);
    manageLimits();
}

bool Player::isInLimits(const eng::Transform& tr) const {
    const GamePlay& race = *GamePlay::agent;
    const float x = tr.position().x;
    return x >= race.minX - VERGE_MARGIN && x <= race.maxX + VERGE_MARGIN;
}

void Player::manageLimits() {
    const float v = speed.z;
    for (const eng::Ref<eng::ParticleEffect>* side : {&leavesRight, &leavesLeft}) {
        eng::ParticleEffect* effect = side->get();
        if (!effect) continue;
        const bool over = v > VERGE_SPEED_MIN && !isInLimits(effect->gameObject().transform);
        effect->gameObject().setActive(over);
        effect->startSpeed = VERGE_PARTICLE_RATE * v;
    }
}

float Player::railLimit(float width) {
    return ROAD_RAIL_X - ROAD_RAIL_THICKNESS * 0.5f - width * 0.5f + RAIL_PRESS;
}

void Player::LateUpdate() {
    keepBetweenRails();
}

// Steering, the bends' drift and a long frame can all carry the bike further in one frame
// than the rail is thick, and a jump carries it over the rail. Held against the rail, it
// touches it: on the ground the contact crashes it, in the air it lands against the rail.
void Player::keepBetweenRails() {
    eng::Vec3 p = transform().position();
    const float limit = railLimit(colliderSize().x);
    if (std::fabs(p.x) <= limit) return;
    p.x = std::clamp(p.x, -limit, limit);
    transform().setPosition(p);
}

void Player::jump() {
    if (yVel != 0) return;
    yVel = JUMP_VELOCITY;
    if (AnimationHandling::agent) AnimationHandling::agent->playJump();
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->jump);
}

void Player::manageJump() {
    if (eng::Input::getButtonDown("Jump")) jump();
    const float k = eng::Time::deltaTime * FRAMES_PER_SECOND;
    eng::Vec3 p = transform().position();
    p.y += yVel;
    if (p.y > JUMP_LAND_TOLERANCE) {
        yVel -= JUMP_GRAVITY * k;
    } else if (yVel != 0) {
        yVel = 0;
        p.y = 0;
    }
    transform().setPosition(p);
}

}  // namespace tr
