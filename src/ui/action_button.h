#pragma once
// A button that runs a bound operation when clicked, as a menu scene binds its controls; an
// optional gate switches its input off while the screen is busy (an animation runs).
#include <functional>

#include "ui/button_listener.h"

namespace tr {

class ActionButton : public ButtonListener {
  public:
    std::function<void()> onClick;
    // Read every frame; false ignores input. Empty: always available.
    std::function<bool()> available;

  protected:
    void OnUpdate() override;
    void OnButtonClicked() override;
};

}  // namespace tr
