/*
 * Holds a wide and a tall anchor and position for each registered element and writes one pair to
 * it, chosen by the screen's shape. Registering or moving a placement writes nothing to the
 * element; it zeroes the remembered width, so the next Update sees a size mismatch and applies the
 * whole list again.
 */
#include "ui/orientation_layout.h"

#include "platform/input.h"

namespace tr {

bool OrientationLayout::tall() {
    // Without a height the screen counts as wide and the division is skipped. 720 by 1280 gives
    // 0.56, tall; a square gives exactly 1, still wide.
    const int h = eng::Input::screenHeight();
    return h > 0 &&
           static_cast<float>(eng::Input::screenWidth()) / static_cast<float>(h) < TALL_BELOW;
}

void OrientationLayout::place(eng::RectTransform& rect, eng::Vec2 wideAnchor,
                              eng::Vec2 widePosition, eng::Vec2 tallAnchor,
                              eng::Vec2 tallPosition) {
    placements.push_back({&rect, wideAnchor, widePosition, tallAnchor, tallPosition});
    width_ = 0;
}

void OrientationLayout::moveWide(const eng::RectTransform& rect, float y) {
    for (Placement& p : placements) {
        if (p.rect.get() != &rect) continue;
        p.widePosition.y = y;
        width_ = 0;
    }
}

OrientationLayout* OrientationLayout::of(const eng::GameObject& obj) {
    // The search starts at the object itself, so its own layout wins over a parent's.
    for (const eng::GameObject* o = &obj; o; o = o->parent())
        if (auto* layout = o->getComponent<OrientationLayout>()) return layout;
    return nullptr;
}

void OrientationLayout::Update() {
    if (eng::Input::screenWidth() == width_ && eng::Input::screenHeight() == height_) return;
    width_ = eng::Input::screenWidth();
    height_ = eng::Input::screenHeight();
    apply();
}

void OrientationLayout::apply() {
    const bool portrait = tall();
    for (Placement& p : placements) {
        // An element that is gone is skipped, and its entry stays in the list.
        if (!p.rect) continue;
        const eng::Vec2 anchor = portrait ? p.tallAnchor : p.wideAnchor;
        // An element stretched across the screen stays stretched: only its height moves.
        if (p.rect->anchorMin.x != p.rect->anchorMax.x)
            p.rect->anchorMin.y = p.rect->anchorMax.y = anchor.y;
        else
            p.rect->setAnchor(anchor);
        p.rect->anchoredPosition = portrait ? p.tallPosition : p.widePosition;
    }
}

}  // namespace tr
