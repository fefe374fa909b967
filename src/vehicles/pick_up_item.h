#pragma once
// A group of pick-ups (coins, fuel, nitro) on the road: scrolls past the player and shows its
// taken children again once it is well behind, so hidden fuel cans come back every lap while
// taken coins and nitro, which are destroyed, do not. Driven through the Vehicle hooks.
#include "vehicles/vehicle.h"

namespace tr {

class PickUpItem : public Vehicle {
  public:
    static constexpr float REARM_BEHIND = -200;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace tr
