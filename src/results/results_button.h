#pragma once
// A button of the results sequence: Next (through the sequence's stages, then the level
// board), race again, watch the race again, or the main menu. Pressed by a tap, a click, or the
// sequence's keys.
#include "ui/button_listener.h"

namespace tr {

class ResultsButton : public ButtonListener {
  public:
    enum class Role { Next, Restart, Home, WatchReplay };
    Role role = Role::Next;

  protected:
    void OnButtonClicked() override;

  private:
    void watchReplay();
};

}  // namespace tr
