#pragma once
// The standings panel of the lap race: six rows (the top three, then positions 4 to 6 or the
// player's neighbourhood) refreshed every 0.4 s of real time, a row's name folding shut and
// open when it changes, the player's row tinted green. It also keeps the racer names by
// position, which every racing vehicle writes each frame and the end screen reads.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace tr {

class RankPalletsManager : public eng::Component {
  public:
    static constexpr int POSITIONS = 16;
    static constexpr int ROWS = 6;
    static constexpr char EMPTY_NAME[] = "---";
    static constexpr float UPDATE_INTERVAL = 0.4f;
    static constexpr float FOLD_SECONDS = 0.2f;
    // Names this long or longer are cut to NAME_KEEP characters and "...".
    static constexpr size_t NAME_CUT_AT = 14;
    static constexpr size_t NAME_KEEP = 13;

    std::vector<eng::Ref<eng::Label>> snoLabels;
    std::array<eng::Ref<eng::Label>, ROWS> positionLabels;
    std::array<eng::Ref<eng::Label>, ROWS> nameLabels;
    static inline RankPalletsManager* agent = nullptr;
    std::array<std::string, POSITIONS> namesAsPerPositions;
    float updateInterval = 0;
    double lastInterval = 0;

    RankPalletsManager() { namesAsPerPositions.fill(EMPTY_NAME); }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Writes a name at a 1-based position; positions outside the panel are ignored.
    void setName(int position, const std::string& name);
    // The name at a 0-based index, shortened for display.
    std::string getNameAt(int index) const;
    // Brings the rows up to date with the player's rank at once.
    void refresh();

    // The green of the player's row and the white of every other changed row.
    static eng::Color playerRowColor();

  private:
    void writePositions(int r);
    void changeRow(int row, int index);
    void writeAtOnce(int row, int index);
    eng::Routine setNameLabel(int row, std::string name);
};

}  // namespace tr
