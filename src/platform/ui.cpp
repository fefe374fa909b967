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

Rect RectTransform::screenRect() const {
    GameObject* p = gameObject().parent();
    RectTransform* parentRect = p ? p->getComponent<RectTransform>() : nullptr;
    Rect pr;
    float scale = 1;
    if (auto* own = gameObject().getComponent<Canvas>()) {
        // A canvas covers the screen.
        (void)own;
        return {0, 0, static_cast<float>(Input::screenWidth()),
                static_cast<float>(Input::screenHeight())};
    }
    if (parentRect) {
        pr = parentRect->screenRect();
    } else {
        pr = {0, 0, static_cast<float>(Input::screenWidth()),
              static_cast<float>(Input::screenHeight())};
    }
    if (Canvas* c = canvas()) scale = c->scaleFactor();
    const Vec3 s = gameObject().transform.localScale;
    const float ax0 = pr.x + pr.w * anchorMin.x, ax1 = pr.x + pr.w * anchorMax.x;
    const float ay0 = pr.y + pr.h * anchorMin.y, ay1 = pr.y + pr.h * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x * scale;
    const float h = (ay1 - ay0) + sizeDelta.y * scale;
    // The pivot sits at the anchor reference point plus the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale;
    const float sw = w * s.x, sh = h * s.y;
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
