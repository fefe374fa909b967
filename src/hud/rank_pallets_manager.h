#pragma once
// The standings panel: keeps the racer names by position, which every racing vehicle
// refreshes each frame. The panel's own drawing is still minimal.
#include <array>
#include <string>

#include "platform/object.h"

namespace tr {

class RankPalletsManager : public eng::Component {
  public:
    static constexpr int POSITIONS = 16;
    static constexpr char EMPTY_NAME[] = "---";

    static inline RankPalletsManager* agent = nullptr;
    std::array<std::string, POSITIONS> namesAsPerPositions;

    RankPalletsManager() { namesAsPerPositions.fill(EMPTY_NAME); }
    void Awake() override { agent = this; }
    void OnDestroy() override {
        if (agent == this) agent = nullptr;
    }
    // Writes a name at a 1-based position; positions outside the panel are ignored.
    void setName(int position, const std::string& name);
};

}  // namespace tr
