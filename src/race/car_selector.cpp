#include "race/car_selector.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "progress/garage.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"

namespace tr {

int CarSelector::templateIndex(int savedCar, int count) {
    if (savedCar >= 1 && savedCar <= count) return savedCar - 1;
    return 0;
}

void CarSelector::Start() {
    if (GamePlay::agent && GamePlay::agent->raceRefused) return;
    if (eng::SavedStore::getInt(keys::SELECTED_CAR) == 0)
        eng::SavedStore::setInt(keys::SELECTED_CAR, DEFAULT_SELECTED_CAR);
    const int saved = eng::SavedStore::getInt(keys::SELECTED_CAR);
    const GameType gameType = GamePlay::agent ? GamePlay::agent->gameType : GameType::Rally;
    const auto& list = gameType == GameType::HP ? carTemplatesHP : carTemplates;
    if (list.empty()) {
        eng::log("CarSelector: no vehicle templates for game type " +
                 std::to_string(toCode(gameType)));
        return;
    }
    const int count = static_cast<int>(list.size());
    int index = templateIndex(saved, count);
    // Compared as a range, not as saved - 1: any saved int must be safe here, INT_MIN too.
    if (saved < 1 || saved > count) {
        eng::log("SelectedCar " + std::to_string(saved) + " is not one of the " +
                 std::to_string(list.size()) + " vehicles; the race uses vehicle 1");
    } else if (!Garage::owned(saved)) {
        // Only an edited store names a bike never bought; the race does not hand it out.
        eng::log("SelectedCar " + std::to_string(saved) +
                 " is a bike not bought yet; the race uses vehicle 1");
        index = 0;
    }
    list[static_cast<size_t>(index)].instantiate(eng::Vec3(0), eng::identityQuat());
}

}  // namespace tr
