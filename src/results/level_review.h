#pragma once
// The preview before a lap race: the level's picture and name and the field of 16 racers with
// their names and flags, drawn anew on every visit; the race then spawns exactly these rivals.
// One per "LevelReview" scene; its start and back buttons call StartGame and GoToLevels.
#include <array>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "ui/menu_scene_state.h"

namespace tr {

class LevelReview : public eng::Component {
  public:
    static constexpr int ROWS = 16;
    static constexpr int PLAYER_ROW = 15;
    static constexpr int NO_FLAG = -1;
    static inline const eng::Color PLAYER_STRIP{50 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};

    // One row of the field as shown: the racer's name and the flag picture index (NO_FLAG for
    // none).
    struct Row {
        std::string name;
        int flag = NO_FLAG;
    };

    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::Picture> rwLevelDisplay;
    // Entry n − 1 pictures level n; missing entries leave the picture empty.
    std::vector<eng::TexturePtr> levelImages;
    eng::Ref<eng::Label> levelNameLabel;
    // The level's best time; empty without a record.
    eng::Ref<eng::Label> recordLabel;
    std::array<eng::Ref<eng::Image>, ROWS> imgStrips;
    std::array<eng::Ref<eng::Picture>, ROWS> rwFlags;
    std::array<eng::TexturePtr, ROWS> flagImages;
    std::array<eng::Ref<eng::Label>, ROWS> playerNameLabels;
    // The names' font size when they fit; longer names shrink (0: the labels' own size).
    int nameFontSize = 0;

    static inline LevelReview*& agent = MenuSceneState::current.levelReview;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartGame();
    void GoToLevels();
    void displayLoading();

    // The row of a rival drawn at roster index `index`; an index outside the roster has no
    // name and no flag.
    static Row rivalRow(int index);
    // The player's row from the saved name and flag.
    static Row playerRow();

  private:
    void showRow(int i, const Row& row);
};

}  // namespace tr
