#pragma once
// The buttons of the crash alert and the pause screen that leave the moment: continue after a
// crash, restart the level, or go back to level selection. `buttonNumber` picks the action,
// which the crash alert carries out.
#include "hud/crashed_alert.h"
#include "platform/ref.h"
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderAlert : public ButtonListener {
  public:
    enum Role : int { CONTINUE = 1, RESTART = 2, LEAVE = 3 };

    int buttonNumber = 0;
    eng::Ref<CrashedAlert> alert;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
