#pragma once
// The race completion screen on the game-over layer. Vehicles hand it their finishing time;
// the screen itself is still to come.
#include "platform/object.h"

namespace tr {

class RaceComplete : public eng::Component {
  public:
    static inline RaceComplete* agent = nullptr;

    void Awake() override { agent = this; }
    void OnDestroy() override {
        if (agent == this) agent = nullptr;
    }
    // The completion screen fills the finishing table row of `rank` with `time` here.
    void setTimeLabel(int /*rank*/, float /*time*/) {}
};

}  // namespace tr
