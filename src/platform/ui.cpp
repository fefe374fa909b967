/*
 * Works out where interface elements lie on the screen and feeds typed characters to the focused
 * text field. screenRect climbs through the parent rectangles to the canvas or the whole screen,
 * then applies anchors, offsets and scales on the way back. Two caches keep this cheap: the canvas
 * scale is redone when the screen size or its settings change, and the links to parents when the
 * world's structure epoch changes.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"

namespace eng {

float Canvas::scaleFactor() const {
    const int sw = Input::screenWidth(), sh = Input::screenHeight();
    ScaleCache& c = scale_;
    if (c.width != 0 && c.width == sw && c.height == sh &&
        sameBits(c.reference, referenceResolution) && sameBits(c.match, matchWidthOrHeight))
        return c.value;
    const float w = static_cast<float>(sw);
    const float h = static_cast<float>(sh);
    float value = 1;
    // A size of 0 or less has no usable logarithm, so the scale stays 1.
    if (!(referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0)) {
        // Blend width and height matching in log space, so either extreme is exact.
        const float lw = std::log2(w / referenceResolution.x);
        const float lh = std::log2(h / referenceResolution.y);
        // For a 1280x720 reference on a 2560x720 screen, lw is 1 and lh is 0: a match of 0 gives
        // 2, 1 gives 1, and 0.5 gives about 1.41.
        value = std::pow(2.0f, lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
    }
    c = {sw, sh, referenceResolution, matchWidthOrHeight, value};
    return value;
}

const RectTransform::Chain& RectTransform::chain() const {
    const std::uint64_t epoch = gameObject().world().structureEpoch();
    return chain_.epoch == epoch ? chain_ : findChain(epoch);
}

const RectTransform::Chain& RectTransform::findChain(std::uint64_t epoch) const {
    const GameObject& self = gameObject();
    Chain c;
    c.epoch = epoch;
    c.ownCanvas = self.getComponent<Canvas>() != nullptr;
    for (const GameObject* o = &self; o && !c.canvas; o = o->parent())
        c.canvas = o->getComponent<Canvas>();
    const GameObject* p = self.parent();
    c.parentRect = p ? p->getComponent<RectTransform>() : nullptr;
    // Stops before the canvas, so its own transform scale is left out. A label in a row in a panel
    // on a canvas counts 2.
    for (; p && !p->getComponent<Canvas>(); p = p->parent()) ++c.scaledParents;
    chain_ = c;
    return chain_;
}

Canvas* RectTransform::canvas() const {
    return chain().canvas;
}

// Scale of the parents below the canvas, per axis, nearest first.
Vec2 RectTransform::parentScale() const {
    Vec2 s(1, 1);
    const GameObject* p = gameObject().parent();
    // The walk can trust the stored count because a change of parents brings a new epoch.
    for (int i = chain().scaledParents; i > 0; --i, p = p->parent())
        s *= Vec2(p->transform.localScale);
    return s;
}

float RectTransform::scaleInCanvas() const {
    return scaleInCanvasXY().y;
}

Vec2 RectTransform::scaleInCanvasXY() const {
    const Vec3& own = gameObject().transform.localScale;
    return parentScale() * Vec2(own.x, own.y);
}

namespace {
Rect wholeScreen() {
    return {0, 0, static_cast<float>(Input::screenWidth()),
            static_cast<float>(Input::screenHeight())};
}
}  // namespace

Rect RectTransform::screenRect() const {
    const Chain& ch = chain();
    // A canvas covers the screen.
    if (ch.ownCanvas) return wholeScreen();
    const Rect pr = ch.parentRect ? ch.parentRect->screenRect() : wholeScreen();
    const Canvas* c = ch.canvas;
    // Sizes and offsets shrink and grow with the parents' scale, as the parents' own
    // rectangles do, so a pop-up scaled from 0 grows with everything in it.
    const Vec2 scale = (c ? c->scaleFactor() : 1.0f) * parentScale();
    const Vec3 own = gameObject().transform.localScale;
    // Anchors are fractions of the parent's rectangle. Equal anchors make sizeDelta the whole
    // size; anchors 0 and 1 make it a change to the parent's size, so -40 leaves the element 40
    // scaled units narrower.
    const float ax0 = pr.x + pr.w * anchorMin.x, ax1 = pr.x + pr.w * anchorMax.x;
    const float ay0 = pr.y + pr.h * anchorMin.y, ay1 = pr.y + pr.h * anchorMax.y;
    const float w = (ax1 - ax0) + sizeDelta.x * scale.x;
    const float h = (ay1 - ay0) + sizeDelta.y * scale.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * scale.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * scale.y;
    // The element's own scale comes last and works around the pivot, which stays put. With px 740,
    // width 200 and pivot 0.5, the left edge is 640 at scale 1 and 690 at scale 0.5.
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
        // Characters past the limit are dropped: with a limit of 3, "ab" followed by "cd" becomes
        // "abc".
        if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) break;
        text.push_back(ch);
    }
}

}  // namespace eng
