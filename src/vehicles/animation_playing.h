#pragma once
// A rider that only leans: follows twice the race's steering input, for riders that never
// ride off (a bike on show). The engine runs it every frame on the rider's clip animation.
#include "platform/animation.h"
#include "platform/object.h"

namespace tr {

class AnimationPlaying : public eng::Component {
  public:
    static constexpr float STEER_GAIN = 2;
    static constexpr float LEAN_RATE = 10;

    eng::AnimationState* leanLeft = nullptr;
    eng::AnimationState* leanRight = nullptr;
    float inputSteer = 0;

    void Start() override;
    void Update() override;
};

}  // namespace tr
