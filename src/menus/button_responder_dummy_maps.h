#pragma once
// A direct level button: starts its level in the race scene without the level selection's
// checks (the first eight levels only). Driven by the button framework.
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderDummyMaps : public ButtonListener {
  public:
    static constexpr int LAST_DIRECT_LEVEL = 8;
    int buttonNumber = 1;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
