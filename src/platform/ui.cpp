#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace eng {

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blend width and height matching in log space, so either extreme is exact.
    const float lw = std::log2(w / referenceResolution.x);
    const float lh = std::log2(h / referenceResolution.y);
    return std::pow(2.0f, lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
// Scale of the parents of `obj` below its canvas, per axis.
Vec2 parentScale(const GameObject& obj) {
    Vec2 s(1, 1);
    for (const GameObject* p = obj.parent(); p && !p->getComponent<Canvas>(); p = p->parent())
        s *= Vec2(p->transform.localScale);
    return s;
}
}  // namespace

float RectTransform::scaleInCanvas() const {
    return parentScale(gameObject()).y * gameObject().transform.localScale.y;
}

Rect RectTransform::screenRect() const {
    const Rect screen{0, 0, static_cast<float>(Input::screenWidth()),
                      static_cast<float>(Input::screenHeight())};
    // A canvas covers the screen.
    if (gameObject().getComponent<Canvas>()) return screen;
    GameObject* p = gameObject().parent();
    RectTransform* parentRect = p ? p->getComponent<RectTransform>() : nullptr;
    const Rect pr = parentRect ? parentRect->screenRect() : screen;
    const Canvas* c = canvas();
    // Sizes and offsets shrink and grow with the parents' scale, as the parents' own
    // rectangles do, so a pop-up scaled from 0 grows with everything in it.
    const Vec2 scale = (c ? c->scaleFactor() : 1.0f) * parentScale(gameObject());
    const Vec3 own = gameObject().transform.localScale;
    const float ax0 = pr.x + pr.w * anchorMin.x, ax1 = pr.x + pr.w * anchorMax.x;
    const float ay0 = pr.y + pr.h * anchorMin.y, ay1 = pr.y + pr.h * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x * scale.x;
    const float h = (ay1 - ay0) + sizeDelta.y * scale.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale.y;
    const float sw = w * own.x, sh = h * own.y;
    return {px - sw * pivot.x, py - sh * pivot.y, sw, sh};
}

RectTransform& rectOf(GameObject& obj) {
    if (auto* r = obj.getComponent<RectTransform>()) return *r;
    return obj.addComponent<RectTransform>();
}

void TextField::Update() {
    if (!focused) return;
    const std::string& typed = Input::typedText();
    for (char ch : typed) {
        if (ch == '\b') {
            if (!text.empty()) text.pop_back();
            continue;
        }
        if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) break;
        text.push_back(ch);
    }
}

}  // namespace eng
