/*
 * Turns an item's lap position into a world z and rearms its child objects. placeItem reads the
 * race and the player, and placeZ picks the origin: the lap arch for items near the lap line while
 * the arch is close ahead, the player otherwise. Only z changes; x and y stay as they were.
 */
#include "vehicles/road_item.h"

#include "platform/physics.h"
#include "race/game_play.h"
#include "vehicles/player.h"
#include "vehicles/vehicle.h"

namespace tr::road {

namespace {

float archZ(const GamePlay& race) {
    // Without an arch the border placement never applies.
    return race.lapArch ? race.lapArch->transform.position().z : -1.0f;
}

}  // namespace

bool whetherOnBorder(float currDistance, int lapLength) {
    const float rest = static_cast<float>(lapLength) - currDistance;
    return rest < BORDER_RANGE || rest > static_cast<float>(lapLength) - BORDER_RANGE;
}

float placeZ(float currDistance, float playerCurrDistance, float archZ, int lapLength) {
    // With a lap of 2000, the player at 1900 and the arch at z 100, an item at 1900 has rest 100
    // and gets z 0, while one at 50 gets 150 instead of the plain difference of -1850.
    if (archZ > 0 && archZ < BORDER_RANGE && whetherOnBorder(currDistance, lapLength)) {
        const float rest = static_cast<float>(lapLength) - currDistance;
        if (rest < BORDER_RANGE) return archZ - rest;
        if (rest > static_cast<float>(lapLength) - BORDER_RANGE) return archZ + currDistance;
    }
    return currDistance - playerCurrDistance;
}

void placeItem(Vehicle& item) {
    const GamePlay* race = GamePlay::agent;
    const Player* player = GamePlay::player;
    if (!race || !player) return;
    eng::Transform& tr = item.transform();
    eng::Vec3 p = tr.position();
    p.z = placeZ(item.currDistance, player->currDistance, archZ(*race), race->lapLength);
    tr.setPosition(p);
}

void rearmChildren(eng::GameObject& item) {
    for (int i = 0; i < item.childCount(); ++i) {
        eng::GameObject* child = item.child(i);
        child->setActive(true);
        if (auto* collider = child->getComponent<eng::BoxCollider>()) collider->enabled = true;
    }
}

}  // namespace tr::road
