#pragma once
// Blinks the label on its own object by toggling its enabled state at a fixed interval of game
// clock. Scenes attach it to prompts that wait for a key or a tap.
#include "platform/object.h"

namespace tr {

class BlinkText : public eng::Component {
  public:
    static constexpr float DEFAULT_INTERVAL = 0.5f;

    float interval = 0;  // 0 blinks at DEFAULT_INTERVAL
    float nextFrame = 0;

    void Start() override;
    void Update() override;
};

}  // namespace tr
