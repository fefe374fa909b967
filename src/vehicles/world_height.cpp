#include "vehicles/world_height.h"

#include <cmath>

namespace tr {
namespace {

// Whether the object and every parent above it are unturned and unscaled: its world matrix
// is then a pure translation.
bool unturnedUp(const eng::GameObject& obj) {
    for (const eng::GameObject* o = &obj; o; o = o->parent()) {
        const eng::Transform& t = o->transform;
        if (t.localRotation != eng::Quat(1, 0, 0, 0) || t.localScale != eng::Vec3(1)) return false;
    }
    return true;
}

// Exactly over the parent's middle (+0, not -0, as a world set under a translation leaves it).
bool overTheMiddle(const eng::Vec3& local) {
    return local.x == 0 && local.z == 0 && !std::signbit(local.x) && !std::signbit(local.z);
}

}  // namespace

void holdWorldHeight(eng::Transform& part, float height, float parentHeight) {
    const eng::GameObject* parent = part.gameObject().parent();
    if (parent && overTheMiddle(part.localPosition) && unturnedUp(*parent)) {
        part.localPosition.y = height - parentHeight;
        return;
    }
    part.setPositionY(height);
}

}  // namespace tr
