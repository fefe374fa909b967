#pragma once
// Turns its object by a fixed number of degrees every frame; about the vertical axis it turns
// with the player's speed instead while a bike rides, so roadside spinners (the coins) spin
// faster the faster the bike goes. Runs by itself; stands still while the race is paused.
#include "platform/math.h"
#include "platform/object.h"

namespace tr {

class RotateContinuousBy : public eng::Component {
  public:
    // Degrees about the vertical axis per unit of the player's forward speed.
    static constexpr float DEGREES_PER_SPEED = 7;

    // Degrees per frame about x, y and z (not scaled by frame time).
    eng::Vec3 rotation{0, 0, 0};

    void Update() override;
};

}  // namespace tr
