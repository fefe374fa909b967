#pragma once
// A group of pick-ups (coins, fuel, nitro) on the road: scrolls past the player and shows its
// taken children again once it is well behind. Contacts come later. Driven through the
// Vehicle hooks.
#include "vehicles/vehicle.h"

namespace tr {

class PickUpItem : public Vehicle {
  public:
    static constexpr float REARM_BEHIND = -200;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace tr
