#pragma once
// The standings panel of the lap race: six rows (the top three, then positions 4 to 6 or the
// player's neighbourhood) refreshed every 0.4 s of real time, a row's new name fading in when
// it changes, the player's row tinted green. The names by position it shows are the
// race's standings, which it keeps.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "race/standings.h"

namespace tr {

class RankPalletsManager : public Standings {
  public:
    static constexpr int ROWS = 6;
    static constexpr float UPDATE_INTERVAL = 0.4f;
    // Shorter than a refresh, so a row is whole again before it can change again.
    static constexpr float FADE_IN_SECONDS = 0.3f;

    std::vector<eng::Ref<eng::Label>> snoLabels;
    std::array<eng::Ref<eng::Label>, ROWS> positionLabels;
    std::array<eng::Ref<eng::Label>, ROWS> nameLabels;
    float updateInterval = 0;
    double lastInterval = 0;

    void Awake() override;
    void Update() override;

    // Brings the rows up to date with the player's rank at once.
    void refresh();

    // The green of the player's row and the white of every other changed row.
    static eng::Color playerRowColor();

  private:
    void writePositions(int r);
    void changeRow(int row, int index);
    void writeAtOnce(int row, int index);
    void tintRow(int row, const std::string& name);
};

}  // namespace tr
