/*
 * Pulses a material's colour between grey and white, with fadeDirection choosing the target and a
 * missing material leaving it idle.
 */
#include "vehicles/siren.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"
#include "race/game_play.h"

namespace tr {

void Siren::Start() {
    if (auto* r = getComponent<eng::MeshRenderer>()) mat = r->material;
    if (!mat) eng::log("Siren: " + gameObject().name + " has no material to pulse");
    fadeDirection = DIMMING;
    speed = DEFAULT_SPEED;
}

void Siren::Update() {
    if (!mat) return;
    if (const GamePlay* race = GamePlay::agent; race && race->isPaused == 1) return;
    const float t = eng::Time::deltaTime * speed;
    if (fadeDirection == DIMMING) {
        const eng::Color grey(DIM_CHANNEL, DIM_CHANNEL, DIM_CHANNEL, 1);
        // Each step closes the share t of the remaining gap, about 0.42 at 60 frames a second, so
        // the colour only nears its target. The turning points therefore sit one channel step
        // short, at 101 and 254.
        mat->color = eng::lerp(mat->color, grey, t);
        if (mat->color.r <= DIM_TURN_RED) fadeDirection = BRIGHTENING;
        return;
    }
    mat->color = eng::lerp(mat->color, eng::Color::white(), t);
    if (mat->color.r >= BRIGHT_TURN_RED) fadeDirection = DIMMING;
}

}  // namespace tr
