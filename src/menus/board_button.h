#pragma once
// A button of the level board around its strip: one page back, one page on, or back to the
// main menu. Pressed by a tap, a click or the board's keys.
#include "ui/button_listener.h"

namespace tr {

class BoardButton : public ButtonListener {
  public:
    enum class Role { PreviousPage, NextPage, Back };
    Role role = Role::Back;

  protected:
    void OnUpdate() override;
    void OnButtonClicked() override;
};

}  // namespace tr
