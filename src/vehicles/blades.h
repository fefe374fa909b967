#pragma once
// The smash game's side blades on the player's bike: a blade touch smashes a car with
// BLADE_DAMAGE health or less and throws it away from the bike. The engine calls it on
// trigger entry of the blades' own volume.
#include "platform/object.h"

namespace tr {

class Blades : public eng::Component {
  public:
    static constexpr float BLADE_DAMAGE = 100;
    static constexpr float IMPACT_Y = 1;

    void OnTriggerEnter(eng::BoxCollider& other) override;
};

}  // namespace tr
