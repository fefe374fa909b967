/*
 * Chooses one body texture per vehicle at start, either counting down through the police targets
 * or drawing at random without repeats. Both paths end in setTexture, and their progress is shared
 * by all vehicles, so newRace must run before a new race's vehicles start.
 */
#include "vehicles/opp_texture_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/map_manager.h"
#include "vehicles/opponent.h"

namespace tr {

void OppTextureManager::Start() {
    const GamePlay* race = GamePlay::agent;
    const Opponent* self = getComponent<Opponent>();
    const bool policeTarget =
        race && race->gameType == GameType::HP && self && self->type != Opponent::TYPE_TRAFFIC;
    if (!policeTarget) {
        setRandomTexture();
        return;
    }
    const int targets = MapManager::agent ? MapManager::agent->policeModeTotalOpponents : 0;
    // Counts down: three targets get 2, 1 and 0; a fourth would get -1, which setTexture logs and
    // skips.
    const int index = targets - textureNumber - 1;
    eng::log("Texrue...." + std::to_string(index));
    textureNumber += 1;
    setTexture(index);
}

void OppTextureManager::setRandomTexture() {
    const int choices = std::min(RANDOM_LIVERIES, static_cast<int>(textures.size()));
    if (choices <= 0) {
        eng::log("OppTextureManager " + gameObject().name + ": no liveries to choose from");
        return;
    }
    // One bit per choice: five choices give binary 11111.
    const unsigned all = (1u << choices) - 1;
    // Clearing the bits once all are worn keeps `fresh` from being empty, so the draw below has at
    // least one entry.
    if ((liveriesWorn & all) == all) liveriesWorn &= ~all;
    std::vector<int> fresh;
    for (int i = 0; i < choices; ++i)
        if (!(liveriesWorn & (1u << i))) fresh.push_back(i);
    const int pick =
        fresh[static_cast<size_t>(eng::Random::range(0, static_cast<int>(fresh.size())))];
    liveriesWorn |= 1u << pick;
    number = pick + 1;
    setTexture(pick);
}

void OppTextureManager::newRace() {
    textureNumber = 0;
    liveriesWorn = 0;
}

void OppTextureManager::setTexture(int indx) {
    if (indx < 0 || indx >= static_cast<int>(textures.size())) {
        eng::log("OppTextureManager " + gameObject().name + ": livery " + std::to_string(indx) +
                 " is not among " + std::to_string(textures.size()) + " liveries");
        return;
    }
    // Without a body or material the vehicle keeps its look, though a random pick still counts as
    // worn.
    if (body && body->material) body->material->mainTexture = textures[static_cast<size_t>(indx)];
}

}  // namespace tr
