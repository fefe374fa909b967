#include "vehicles/pick_up_item.h"

#include "vehicles/road_item.h"

namespace tr {

// Before its first frame step the item's lap position is its start distance.
void PickUpItem::OnStart() {
    currDistance = distance;
}

void PickUpItem::OnUpdate() {
    road::placeItem(*this);
    if (transform().position().z < REARM_BEHIND) road::rearmChildren(gameObject());
}

}  // namespace tr
