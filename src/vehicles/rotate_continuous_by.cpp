/*
 * Adds a turn about the object's own axes each unpaused frame; a player speed of 2 replaces the y
 * step with 14 degrees.
 */
#include "vehicles/rotate_continuous_by.h"

#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

void RotateContinuousBy::Update() {
    const GamePlay* race = GamePlay::agent;
    if (race && race->isPaused == 1) return;
    eng::Vec3 step = rotation;
    if (GamePlay::player) step.y = GamePlay::player->speed.z * DEGREES_PER_SPEED;
    eng::Transform& t = transform();
    t.localRotation = glm::normalize(t.localRotation * eng::quatFromEuler(step));
}

}  // namespace tr
