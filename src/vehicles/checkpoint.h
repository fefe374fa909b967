#pragma once
// A checkpoint arch of the knock-out race: scrolls past the player and re-arms (red board,
// triggers on) once it is well behind; the first racer through takes it (green board, trigger
// off). Driven through the Vehicle hooks; racers' contacts call markTaken.
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "vehicles/vehicle.h"

namespace tr {

class Checkpoint : public Vehicle {
  public:
    // An item this far behind the player is re-armed for the next lap.
    static constexpr float REARM_BEHIND = -200;

    eng::Ref<eng::MeshRenderer> checkpointBoard;

    // Takes the checkpoint whose trigger `gate` was touched: the gate stops counting and the
    // board turns green until the arch re-arms.
    static void markTaken(eng::BoxCollider& gate);

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace tr
