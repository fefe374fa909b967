#pragma once
// Waits for the next key (or pad button) a player presses and hands it on, for choosing a race
// action's key or button. The options screen arms it when a key or pad slot is pressed;
// Escape and the pad's east button are left to the layer's back.
#include <functional>

#include "platform/input.h"
#include "platform/object.h"

namespace tr {

class KeyCapture : public eng::Component {
  public:
    std::function<void(eng::Key)> onKey;
    std::function<void(eng::PadButton)> onPadButton;

    // Listens from the next frame on, so the key that pressed the row is not taken.
    void arm();
    // The same for a pad button: keys are not taken meanwhile.
    void armPad();
    void disarm() { armed_ = false; }
    bool armed() const { return armed_; }
    void Update() override;

  private:
    bool armed_ = false;
    bool pad_ = false;
    int armedFrame_ = 0;
};

}  // namespace tr
