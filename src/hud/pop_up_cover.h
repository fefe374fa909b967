#pragma once
// Keeps the race's pop-ups (the big position number, the lap and level pop-ups, the knock-out
// notices) off the screen while the race is paused: the pause screen, the crash alert, the
// help card and the options over the race are panels over a stopped race, and a read-out
// showing through or beside one reads as a fault. Drawing only: the pop-ups keep their state,
// so the race and its telemetry are the same either way.
#include <vector>

#include "platform/object.h"

namespace tr {

class PopUpCover : public eng::Component {
  public:
    // Pop-ups built with the interface.
    std::vector<eng::Ref<eng::GameObject>> popUps;
    // Objects directly under this one with this name are pop-ups too (made while racing).
    std::string madeName;

    void LateUpdate() override;

  private:
    static void cover(eng::GameObject& obj, bool covered);
};

}  // namespace tr
