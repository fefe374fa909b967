/*
 * Keeps the running order in a 0-based array: names come in by 1-based position and go out by
 * index. They are shortened only on reading, so the stored text stays whole.
 */
#include "race/standings.h"

#include <algorithm>

namespace tr {

void Standings::Awake() {
    agent = this;
    namesAsPerPositions.fill(EMPTY_NAME);
}

void Standings::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void Standings::setName(int position, const std::string& name) {
    if (position < 1 || position > POSITIONS) return;
    namesAsPerPositions[static_cast<size_t>(position - 1)] = name;
}

std::string Standings::getNameAt(int index) const {
    if (index < 0 || index >= POSITIONS) return EMPTY_NAME;
    const std::string& name = namesAsPerPositions[static_cast<size_t>(index)];
    if (name.size() < NAME_CUT_AT) return name;
    return name.substr(0, NAME_KEEP) + "...";
}

void Standings::dropToLast(int rank, const std::string& name) {
    auto& names = namesAsPerPositions;
    // Rank 14 pulls 15 and 16 up one place, then fills 16; rank 16 skips the loop.
    for (int p = std::max(rank, 1); p < POSITIONS; ++p)
        names[static_cast<size_t>(p - 1)] = names[static_cast<size_t>(p)];
    names[POSITIONS - 1] = name;
}

}  // namespace tr
