#pragma once
// The records list: the best time (and in the target games the best score) of every level of
// one game type at a time, one page per game type behind a row of tabs. One per "Records"
// scene; its tabs call showPage, and it fills the rows from the saved records.
#include <array>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"

namespace tr {

class RecordsScreen : public eng::Component {
  public:
    static constexpr int PAGES = gameTypeIndex(GameType::SmashAndCrash) + 1;
    // Entry n − 1 holds level n's figures.
    std::array<eng::Ref<eng::Label>, LEVEL_COUNT> figureLabels;
    // Entry t − 1 is the bar under game type t's tab, shown under the shown page's tab only
    // (the tab's plate is the button's own: it takes its colours back after every press).
    std::array<eng::Ref<eng::GameObject>, PAGES> tabMarks;

    void Start() override;

    // Fills the rows with a game type's records (1 … 4; anything else shows the lap race).
    void showPage(GameType gameType);
    GameType page() const { return page_; }
    // The page the screen opens on: the game type last ridden, else the lap race.
    static GameType firstPage();

  private:
    GameType page_ = GameType::Rally;
};

}  // namespace tr
