#pragma once
// A checkpoint arch of the knock-out race: scrolls past the player and re-arms (red board,
// triggers on) once it is well behind. Contacts come later. Driven through the Vehicle hooks.
#include "platform/ref.h"
#include "platform/render.h"
#include "vehicles/vehicle.h"

namespace tr {

class Checkpoint : public Vehicle {
  public:
    // An item this far behind the player is re-armed for the next lap.
    static constexpr float REARM_BEHIND = -200;

    eng::Ref<eng::MeshRenderer> checkpointBoard;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace tr
