#include "ui/element_motion.h"

#include "platform/ui.h"

namespace tr {

void riseBy(eng::GameObject& obj, float units) {
    // The interface lays elements out from their rectangles, not their transforms.
    if (auto* rect = obj.getComponent<eng::RectTransform>()) {
        rect->anchoredPosition.y += units;
        return;
    }
    obj.transform.localPosition.y += units;
}

void spinBy(eng::GameObject& obj, float degrees) {
    obj.transform.rotate(eng::Vec3(0, 0, 1), degrees);
}

void growBy(eng::GameObject& obj, float factor) {
    obj.transform.localScale *= factor;
}

}  // namespace tr
