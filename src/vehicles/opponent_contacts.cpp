// Opponent: contacts with other vehicles and checkpoints, the wreck, and the per-frame steps
// of the police chase (health bar, braking wreck, traffic recycling, marker, avoidance) and of
// the smash game (cars recycled further up the road with their looks restored).
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "vehicles/checkpoint.h"
#include "vehicles/opp_texture_manager.h"
#include "vehicles/opponent.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr char CHECKPOINT_TAG[] = "Checkpoint";

// ---- contacts ----
constexpr float REAR_END_SHARE = 0.6f;
constexpr float POLICE_REAR_END_SHARE = 0.8f;
constexpr float IMPACT_HEIGHT = 1;

// ---- wreck ----
constexpr float SMOKE_HEIGHT = 1;
constexpr float SMOKE_AHEAD = 1;
constexpr float WRECK_DOT_SCALE = 0.5f;
constexpr float WRECK_BRAKE = 10;

// ---- recycling: passed this far, a vehicle comes back MIN … MIN + SPREAD − 1 ahead ----
constexpr float TRAFFIC_PASSED_BEHIND = 15;
constexpr int TRAFFIC_AHEAD_MIN = 600;
constexpr float SMASH_PASSED_BEHIND = 50;
constexpr int SMASH_AHEAD_MIN = 400;
constexpr int AHEAD_SPREAD = 800;

// ---- police-chase marker ----
constexpr float MARKER_UNIT = 70;
constexpr float MARKER_MIN_GROWTH = 1;
constexpr float MARKER_MAX_GROWTH = 4;
constexpr float MARKER_TURN_DEGREES = 3;

// ---- traffic avoidance: three forward rays, the side ones a full width out ----
constexpr float AVOID_RAY_HEIGHT = 1;
constexpr float AVOID_RAY_LENGTH = 30;
constexpr float AVOID_RAY_INSET = 0.05f;
constexpr float AVOID_OFFSET = 3;
constexpr float AVOID_SIDE_SPEED = 0.1f;

}  // namespace

float Opponent::rearEndShare(GameType gameType) {
    return gameType == GameType::HP ? POLICE_REAR_END_SHARE : REAR_END_SHARE;
}

float Opponent::markerGrowth(float dzFromCamera) {
    return std::clamp(std::fabs(dzFromCamera) / MARKER_UNIT, MARKER_MIN_GROWTH, MARKER_MAX_GROWTH);
}

// ---- contacts ----

void Opponent::OnTriggerEnter(eng::BoxCollider& other) {
    if (const auto* ahead = other.gameObject().getComponent<Opponent>()) {
        rearEnd(*ahead);
        return;
    }
    if (other.gameObject().tag == CHECKPOINT_TAG) takeCheckpoint(other);
}

// Only the vehicle that runs into the other's back is slowed; the one in front keeps going.
void Opponent::rearEnd(const Opponent& ahead) {
    const eng::Vec3 p = transform().position();
    if (p.z >= ahead.transform().position().z) return;
    if (dashEffectTemplate) {
        const auto* box = getComponent<eng::BoxCollider>();
        const float length = box ? box->bounds().size().z : 0.0f;
        dashEffectTemplate.instantiate(eng::Vec3(p.x, IMPACT_HEIGHT, p.z + length * 0.5f),
                                       eng::identityQuat(), &gameObject());
    }
    const GameType gameType = GamePlay::agent ? GamePlay::agent->gameType : GameType::Rally;
    speed.z = rearEndShare(gameType) * ahead.speed.z;
}

// A checkpoint counts once, for whichever racer reaches it first; one behind the player is
// left alone.
void Opponent::takeCheckpoint(eng::BoxCollider& gate) {
    if (gate.transform().position().z <= 0) return;
    Checkpoint::markTaken(gate);
    checkpointsPassed += 1;
    if (GamePlay::agent) GamePlay::agent->knockOutLastOne();
}

// ---- wreck ----

void Opponent::damageCar() {
    const eng::Vec3 p = transform().position();
    if (crashEffect) {
        if (smokeEffect) eng::destroy(smokeEffect);
        smokeEffect = &crashEffect.instantiate(eng::Vec3(p.x, SMOKE_HEIGHT, p.z + SMOKE_AHEAD),
                                               eng::identityQuat(), &gameObject());
    }
    if (healthBar && healthBar->parent()) healthBar->parent()->setActive(false);
    if (auto* box = getComponent<eng::BoxCollider>()) box->enabled = false;
    setShown(pointer, false);
    if (rankDot) {
        rankDot->color = eng::Color::black();
        rankDot->transform().localScale = eng::Vec3(WRECK_DOT_SCALE);
    }
}

// The smash game needs every car to be throwable; a template without a throw gets a bare one.
void Opponent::findRollOn(GameType gameType) {
    rollOn = getComponent<RollOn>();
    if (rollOn || gameType != GameType::SmashAndCrash) return;
    eng::log("Opponent " + gameObject().name + " has no RollOn; a plain one is added");
    RollOn& added = gameObject().addComponent<RollOn>();
    added.body = body;
    rollOn = &added;
}

// ---- police chase ----

void Opponent::manageHPType(GamePlay& race, const Player& player) {
    if (race.raceStatus != RaceStatus::Waiting && healthBar)
        healthBar->transform.localScale.x =
            actualHealth > 0 ? std::max(health, 0.0f) / actualHealth : 0.0f;
    if (health <= 0 && speed.z > 0) speed.z = std::max(0.0f, speed.z - WRECK_BRAKE * acceleration);
    if (type == TYPE_TRAFFIC && transform().position().z < -TRAFFIC_PASSED_BEHIND &&
        !whetherOnBorder(race))
        moveAhead(race, player, TRAFFIC_AHEAD_MIN);
    if (pointer) {
        const float dz = transform().position().z - race.transform().position().z;
        pointer->transform.localScale = pointerScale * markerGrowth(dz);
        pointer->transform.rotate(eng::Vec3(0, 1, 0), MARKER_TURN_DEGREES);
    }
    if (type != TYPE_TRAFFIC) manageTrafficCollision();
}

// A target that sees traffic ahead steers past it on the nearer side.
void Opponent::manageTrafficCollision() {
    const auto* own = ownCollider();
    const float w = own ? own->bounds().size().x : 0.0f;
    const eng::Vec3 p = transform().position();
    const eng::Vec3 ahead = transform().forward();
    for (const float dx : {0.0f, w - AVOID_RAY_INSET, -(w - AVOID_RAY_INSET)}) {
        const auto hit = eng::Physics::raycast(p + eng::Vec3(dx, AVOID_RAY_HEIGHT, 0), ahead,
                                               AVOID_RAY_LENGTH, own);
        if (!hit) continue;
        const auto* other = hit->collider->gameObject().getComponent<Opponent>();
        if (!other) return;
        const float otherX = other->transform().position().x;
        if (p.x < otherX) {
            targetX = otherX - AVOID_OFFSET;
            speed.x = -AVOID_SIDE_SPEED;
        } else if (p.x > otherX) {
            targetX = otherX + AVOID_OFFSET;
            speed.x = AVOID_SIDE_SPEED;
        }
        return;
    }
}

// ---- smash game ----

void Opponent::manageSCType(GamePlay& race, const Player& player) {
    if (type != TYPE_RACER || transform().position().z >= -SMASH_PASSED_BEHIND ||
        whetherOnBorder(race))
        return;
    moveAhead(race, player, SMASH_AHEAD_MIN);
    transform().localPosition.y = 0;
    yVel = 0;
    // A car smashed earlier comes back whole, though with the health it had left.
    for (const auto& part : {center, body})
        if (part) part->transform.setLocalEulerAngles(eng::Vec3(0));
    if (body && actualMaterial)
        if (auto* look = body->getComponent<eng::MeshRenderer>()) look->material = actualMaterial;
    if (auto* livery = getComponent<OppTextureManager>()) livery->setRandomTexture();
    if (auto* box = getComponent<eng::BoxCollider>()) box->enabled = true;
    showVehicle();
    if (smokeEffect) eng::destroy(smokeEffect);
}

// Puts a passed vehicle `minAhead` … `minAhead` + AHEAD_SPREAD − 1 ahead of the player at a
// random x; its placement draws it there from the next frame on.
void Opponent::moveAhead(GamePlay& race, const Player& player, int minAhead) {
    transform().localPosition.x = eng::Random::range(race.minX, race.maxX);
    lap = player.lap;
    const float o = static_cast<float>(eng::Random::range(0, AHEAD_SPREAD) + minAhead);
    currDistance = player.currDistance + o;
    distance = player.distance + o;
}

}  // namespace tr
