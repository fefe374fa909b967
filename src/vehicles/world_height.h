#pragma once
// Holding a part (a name label, a ground shadow) at a world height under the vehicle that
// carries it, as the vehicles do every frame.
#include "platform/object.h"

namespace tr {

// Sets `part`'s world height to `height`, leaving its world x and z, given the world height
// of its parent (`parentHeight`, as `position().y` reads it). Under parents that neither turn
// nor scale, a part over its parent's middle is set by its local height: the same bits as a
// world set, without the matrix inverse a world set costs.
void holdWorldHeight(eng::Transform& part, float height, float parentHeight);

}  // namespace tr
