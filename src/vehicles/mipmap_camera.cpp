/*
 * Moves the camera in LateUpdate, so it uses the position the player ended the frame with.
 */
#include "vehicles/mipmap_camera.h"

namespace tr {

void mipmapcamera::LateUpdate() {
    if (!player) return;
    const eng::Vec3 target = player->transform.position();
    eng::Vec3 p = transform().position();
    p.x = target.x;
    p.z = target.z;
    transform().setPosition(p);
}

}  // namespace tr
