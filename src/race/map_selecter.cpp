#include "race/map_selecter.h"

#include "race/game_play.h"

namespace tr {

void MapSelecter::Awake() {
    const int level = GamePlay::raceLevel();
    for (size_t i = 0; i < maps.size(); ++i) {
        eng::GameObject* map = maps[i].get();
        if (!map) continue;
        if (static_cast<int>(i) + 1 == level) {
            map->setActive(true);
            continue;
        }
        // Switched off first, so a map about to go never wakes and claims MapManager::agent.
        map->setActive(false);
        eng::destroy(map);
    }
}

}  // namespace tr
