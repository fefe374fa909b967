#pragma once
// Leaves a finished race for the main menu with Enter, Escape, a click or a tap (while the
// race runs, Escape pauses it). Sits in the race scene until its end screens land.
#include "platform/object.h"

namespace tr {

class RaceExit : public eng::Component {
  public:
    static constexpr float SECONDS_BEFORE_LEAVING = 1.5f;
    void Update() override;

  private:
    float overFor_ = 0;
};

}  // namespace tr
