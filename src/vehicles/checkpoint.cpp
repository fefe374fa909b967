#include "vehicles/checkpoint.h"

#include "platform/log.h"
#include "vehicles/road_item.h"

namespace tr {

// Before its first frame step the item's lap position is its start distance.
void Checkpoint::OnStart() {
    currDistance = distance;
}

void Checkpoint::markTaken(eng::BoxCollider& gate) {
    gate.enabled = false;
    eng::MeshRenderer* board = nullptr;
    for (eng::GameObject* o = &gate.gameObject(); o && !board; o = o->parent()) {
        if (auto* arch = o->getComponent<Checkpoint>()) board = arch->checkpointBoard.get();
    }
    // A bare trigger outside an arch shows its state on its first child.
    if (!board && gate.gameObject().childCount() > 0)
        board = gate.gameObject().child(0)->getComponent<eng::MeshRenderer>();
    if (!board || !board->material) {
        eng::log("Checkpoint: " + gate.gameObject().name + " has no board to turn green");
        return;
    }
    // The colour alone: the board may be faded behind the read-outs.
    const float a = board->material->color.a;
    board->material->color = eng::Color(0, 1, 0, a);
}

void Checkpoint::OnUpdate() {
    road::placeItem(*this);
    if (transform().position().z >= REARM_BEHIND) return;
    road::rearmChildren(gameObject());
    if (checkpointBoard && checkpointBoard->material)
        checkpointBoard->material->color = eng::Color(1, 0, 0, checkpointBoard->material->color.a);
}

}  // namespace tr
