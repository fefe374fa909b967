#pragma once
// The racer names by position, which every racing vehicle writes each frame and the standings
// panel and the end screen read. The standings panel of the race interface is one; the race
// reaches it through `agent` without knowing the panel.
#include <array>
#include <string>

#include "platform/object.h"
#include "race/race_scene_state.h"

namespace tr {

class Standings : public eng::Component {
  public:
    static constexpr int POSITIONS = 16;
    static constexpr char EMPTY_NAME[] = "---";
    // Names this long or longer are cut to NAME_KEEP characters and "...".
    static constexpr size_t NAME_CUT_AT = 14;
    static constexpr size_t NAME_KEEP = 13;

    static inline Standings*& agent = RaceSceneState::current.standings;
    std::array<std::string, POSITIONS> namesAsPerPositions;

    Standings() { namesAsPerPositions.fill(EMPTY_NAME); }
    void Awake() override;
    void OnDestroy() override;

    // Writes a name at a 1-based position; positions outside the list are ignored.
    void setName(int position, const std::string& name);
    // The name at a 0-based index, shortened for display.
    std::string getNameAt(int index) const;
    // The player out of fuel drops to the last position: the names from `rank` on move up one.
    void dropToLast(int rank, const std::string& name);
};

}  // namespace tr
