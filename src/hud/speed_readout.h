#pragma once
// The speed read-out: the player's forward speed as a whole number on its label, every frame.
#include "platform/object.h"

namespace tr {

class SpeedReadout : public eng::Component {
  public:
    // Road speed (units per 1/60 s) shown as this many km/h.
    static constexpr float KMH_PER_SPEED = 50;

    void Update() override;
    static int shown(float speedZ);
};

}  // namespace tr
