#pragma once
// Waits for the next key a player presses and hands it on, for choosing a race action's key.
// The options screen arms it when a key row is pressed; Escape is left to the layer's back.
#include <functional>

#include "platform/input.h"
#include "platform/object.h"

namespace tr {

class KeyCapture : public eng::Component {
  public:
    std::function<void(eng::Key)> onKey;

    // Listens from the next frame on, so the key that pressed the row is not taken.
    void arm();
    void disarm() { armed_ = false; }
    bool armed() const { return armed_; }
    void Update() override;

  private:
    bool armed_ = false;
    int armedFrame_ = 0;
};

}  // namespace tr
