#include "vehicles/opponent.h"

#include <algorithm>

#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"
#include "race/road_units.h"

namespace tr {

namespace {

// Slowing down is quicker than speeding up.
constexpr float BRAKE_RATE = 3;

}  // namespace

void Opponent::OnStart() {
    // The police chase's target cycle gives its targets their own health.
    const GamePlay* race = GamePlay::agent;
    if (!race || race->gameType != GAME_TYPE_HP) health = FULL_HEALTH;
}

float Opponent::cruiseSpeed() const {
    if (isKnockedOut != 0) return 0;
    return type == TYPE_TRAFFIC ? maxSpeed * TRAFFIC_SPEED_FACTOR : maxSpeed;
}

void Opponent::OnUpdate() {
    GamePlay* race = GamePlay::agent;
    if (!race || race->isPaused == 1) return;
    const float k = eng::Time::deltaTime * FRAMES_PER_SECOND;
    if (race->raceStatus != RACE_STATUS_WAITING) manageSpeed();
    placeAlongRoad(k);
}

void Opponent::manageSpeed() {
    GamePlay& race = *GamePlay::agent;
    float& v = speed.z;
    const float target = cruiseSpeed();
    if (v < target && health > 0) {
        v = std::min(v + acceleration, target);
    } else if (v > target) {
        v = std::max(v - BRAKE_RATE * acceleration, target);
    }
    if (race.knockOutFlag == 1 && rank == race.totalOpponents + 1 && isKnockedOut == 0) {
        isKnockedOut = 1;
        gameObject().setParent(nullptr);
        race.totalOpponents -= 1;
        race.knockOutFlag = 0;
        race.popUpKOLabel();
    }
}

void Opponent::placeAlongRoad(float k) {
    const Player* player = GamePlay::player;
    const float playerSpeed = player ? player->speed.z : 0.0f;
    if (player) distanceFromPlayer = player->distance + 10 - distance;
    // The "Opponents" parent never moves, so local z is road z (and skips a matrix inverse).
    transform().localPosition.z += (speed.z - playerSpeed) * k;
}

}  // namespace tr
