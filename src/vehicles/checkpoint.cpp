#include "vehicles/checkpoint.h"

#include "vehicles/road_item.h"

namespace tr {

// Before its first frame step the item's lap position is its start distance.
void Checkpoint::OnStart() {
    currDistance = distance;
}

void Checkpoint::OnUpdate() {
    road::placeItem(*this);
    if (transform().position().z >= REARM_BEHIND) return;
    road::rearmChildren(gameObject());
    if (checkpointBoard && checkpointBoard->material)
        checkpointBoard->material->color = eng::Color::red();
}

}  // namespace tr
