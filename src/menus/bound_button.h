#pragma once
// A menu button whose click runs the handler its scene binds to it (a game type, help, back,
// yes or no). The look and the press feedback are the base's; built by the menu scenes.
#include <functional>

#include "ui/button_listener.h"

namespace tr {

class BoundButton : public ButtonListener {
  public:
    std::function<void()> onClick;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
