#pragma once
// The police light bar's pulse: its material fades to grey and back to white, over and over.
// Runs by itself every frame on the light bar of the police bike; holds while the race is
// paused.
#include "platform/object.h"
#include "platform/render.h"

namespace tr {

class Siren : public eng::Component {
  public:
    static constexpr float DEFAULT_SPEED = 25;
    static constexpr int DIMMING = -1;
    static constexpr int BRIGHTENING = 1;
    // The pulse turns round at these red components (8-bit channel values / 255).
    static constexpr float DIM_TURN_RED = 101.0f / 255.0f;
    static constexpr float BRIGHT_TURN_RED = 254.0f / 255.0f;
    static constexpr float DIM_CHANNEL = 100.0f / 255.0f;

    eng::MaterialPtr mat;
    int fadeDirection = DIMMING;
    float speed = DEFAULT_SPEED;

    void Start() override;
    void Update() override;
};

}  // namespace tr
