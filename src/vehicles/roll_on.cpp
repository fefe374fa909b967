#include "vehicles/roll_on.h"

#include <cmath>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/road_units.h"
#include "vehicles/opponent.h"

namespace tr {

RollOn::Curve RollOn::solveCurve(float x1, float y1, float x2, float y2, float x3, float y3) {
    Curve out;
    const float x1s = x1 * x1, x2s = x2 * x2, x3s = x3 * x3;
    // This equals (x1 - x2)(x1 - x3)(x2 - x3), so the zero test below also guards the three
    // divisions.
    out.determinant = x2s * x3 - x3s * x2 + x1s * (x2 - x3) - x1 * (x2s - x3s);
    if (out.determinant == 0) return out;
    const float d = out.determinant;
    out.a = (y1 * (x2 - x3) - x1 * (y2 - y3) + (x3 * y2 - x2 * y3)) / d;
    out.b = (x1s * (y2 - y3) - y1 * (x2s - x3s) + (x2s * y3 - x3s * y2)) / d;
    out.c =
        (y1 * (x2s * x3 - x3s * x2) + x1s * (x2 * y3 - x3 * y2) - x1 * (x2s * y3 - x3s * y2)) / d;
    out.valid = true;
    return out;
}

float RollOn::shadowScale(float y) {
    return 1 - (y + SHADOW_OFFSET) / SHADOW_SPAN;
}

// ---- start ----

void RollOn::Start() {
    rollFlag = false;
    if (debugFlag && explosion) {
        explosion.instantiate(DEBUG_EXPLOSION_AT);
        debugFlag = false;
    }
    speedX = IDLE_SPEED_X;
    speedY = IDLE_SPEED_Y;
    isInAir = 0;
    bounceCount = 0;
    audio_ = getComponent<eng::AudioSource>();
    if (audio_)
        audio_->volume =
            eng::SavedStore::getInt(keys::OPTION4) == OPTION4_SILENT_FLIGHT ? 0.0f : 1.0f;
}

// ---- throws ----

void RollOn::rollRight() {
    throwSideways(1);
}

void RollOn::rollLeft() {
    throwSideways(-1);
}

void RollOn::throwSideways(float direction) {
    const GamePlay* race = GamePlay::agent;
    const bool smash = race && race->gameType == GameType::SmashAndCrash;
    speedX = direction * (smash ? SMASH_THROW_SPEED_X : THROW_SPEED_X);
    activate();
}

void RollOn::activate() {
    speedY = THROW_SPEED_Y;
    const eng::Vec3 p = transform().position();
    x1 = p.x;
    y1 = p.y;
    // From x 0 and y 0, a normal throw to the right has its top at (2.5, 3.75) and lands at x 5;
    // the smash game's has its top at (5, 3.75) and lands at x 10.
    x2 = x1 + STEPS_TO_TOP * speedX;
    y2 = y1 + STEPS_TO_TOP * speedY;
    x3 = x1 + 2 * STEPS_TO_TOP * speedX;
    y3 = y1;
    const Curve curve = solveCurve(x1, y1, x2, y2, x3, y3);
    Coef = curve.determinant;
    if (!curve.valid) {
        // Returning before rollFlag is set leaves the old coefficients in place and starts no
        // flight.
        eng::log("RollOn " + gameObject().name + ": a throw without sideways speed has no arc");
        return;
    }
    A = curve.a;
    B = curve.b;
    C = curve.c;
    xOfArrow = x1;
    yOfArrow = y1;
    isInAir = 0;
    prevPosition = p;
    rollFlag = true;
}

// ---- flight ----

void RollOn::Update() {
    const GamePlay* race = GamePlay::agent;
    // A pause holds the wreck where it is, like every other road actor.
    if (race && race->isPaused == 1) return;
    const bool smash = race && race->gameType == GameType::SmashAndCrash;
    const float drift = smash ? SMASH_DRIFT_PER_FRAME : 0.0f;
    if (rollFlag) fly(smash, drift, eng::Time::deltaTime * FRAMES_PER_SECOND);
    if (exp) exp->transform.translate(eng::Vec3(0, 0, -drift));
}

// The flight keeps its own point on the arc, so the vehicle's other steps cannot bend it.
void RollOn::fly(bool smash, float drift, float k) {
    xOfArrow += FLIGHT_STEP_SHARE * speedX * k;
    yOfArrow = A * xOfArrow * xOfArrow + B * xOfArrow + C;
    const float z = transform().position().z + drift;
    transform().setPosition(eng::Vec3(xOfArrow, yOfArrow, z));
    // The arc owns the height: the vehicle's own fall from a jump must not pull it down.
    if (auto* vehicle = getComponent<Vehicle>()) vehicle->yVel = 0;
    const float s = shadowScale(yOfArrow);
    if (body)
        body->transform.rotate(eng::Vec3(0, 0, 1), (smash ? SMASH_ROLL_PER_UNIT : ROLL_PER_UNIT) *
                                                       (xOfArrow - prevPosition.x));
    if (yOfArrow > 0 && isInAir == 0) isInAir = 1;
    if (yOfArrow < 0 && isInAir == 1) land();
    if (s > SHADOW_SUNK || bounceCount > 0) explode(smash);
    prevPosition = transform().position();
}

void RollOn::land() {
    isInAir = 0;
    bounceCount += 1;
    eng::Time::timeScale = 1;
    if (const GamePlay* race = GamePlay::agent; race && race->targetOpponent)
        if (auto* target = race->targetOpponent->getComponent<Vehicle>())
            target->speed.z = target->speedBackUp;
    // A normal throw drops from 0.1 to 0.08 and stays under the limit of 0.09; a smash throw drops
    // from 0.2 to 0.16 and plays the blast.
    speedX *= LANDING_KEEP_X;
    speedY *= LANDING_KEEP_Y;
    // Only the smash game's faster throws are still above the limit here.
    if (std::fabs(speedX) > LOUD_LANDING_SPEED_X && audio_ && blast) audio_->playOneShot(blast);
}

// The flight ends at its first landing: the wreck explodes and is set down on the road.
void RollOn::explode(bool smash) {
    const eng::Vec3 p = transform().position();
    if (explosion) exp = &explosion.instantiate(p);
    rollFlag = false;
    transform().setPosition(eng::Vec3(p.x, 0, LANDED_Z));
    bounceCount = 0;
    if (!smash) return;
    transform().setPositionZ(SMASH_PARKED_Z);
    if (auto* opp = getComponent<Opponent>()) opp->hideVehicle();
}

}  // namespace tr
