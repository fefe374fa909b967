/*
 * Stretches an object's direct children from a reference resolution to the real screen. Awake
 * works out the ratios first, then placeChild multiplies each child's position and scale in place,
 * so a second pass would scale them again.
 */
#include "ui/vucanvas_scaler.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace tr {

void VucanvasScaler::Awake() {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        eng::log("VucanvasScaler: '" + gameObject().name +
                 "' has no reference resolution; its children stay as built");
        return;
    }
    // A 1920x1440 screen against 1280x720 gives wmult 1.5 and hmult 2. MatchWidth then scales both
    // axes by 1.5, while the modes without a branch below keep 1.5 by 2.
    wmult = static_cast<float>(eng::Input::screenWidth()) / referenceResolution.x;
    hmult = static_cast<float>(eng::Input::screenHeight()) / referenceResolution.y;
    scaleWidthMul = wmult;
    scaleHeightMul = hmult;
    if (UI_SCALE_MODE == ScaleMode::MatchHeight) scaleWidthMul = scaleHeightMul = hmult;
    if (UI_SCALE_MODE == ScaleMode::MatchWidth) scaleWidthMul = scaleHeightMul = wmult;
    for (eng::GameObject* child : gameObject().children()) placeChild(*child);
}

void VucanvasScaler::placeChild(eng::GameObject& child) {
    eng::Vec3& scale = child.transform.localScale;
    // z keeps its scale: a flat zero would leave the child's transform without an inverse.
    const eng::Vec3 scaled(scale.x * scaleWidthMul, scale.y * scaleHeightMul, scale.z);
    if (auto* rect = child.getComponent<eng::RectTransform>()) {
        // Reads the old scale through the reference, so it has to come before the assignment at
        // the end.
        sizeDelta = rect->sizeDelta * eng::Vec2(scale);
        rect->anchoredPosition *= eng::Vec2(wmult, hmult);
    } else {
        sizeDelta = eng::Vec2(scale);
        eng::Vec3& at = child.transform.localPosition;
        at = eng::Vec3(at.x * wmult, at.y * hmult, 0);
    }
    scale = scaled;
}

}  // namespace tr
