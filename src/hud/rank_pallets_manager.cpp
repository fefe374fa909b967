#include "hud/rank_pallets_manager.h"

namespace tr {

void RankPalletsManager::setName(int position, const std::string& name) {
    if (position < 1 || position > POSITIONS) return;
    namesAsPerPositions[static_cast<size_t>(position - 1)] = name;
}

}  // namespace tr
