/*
 * Scrolls a row by writing the x of the content's anchored position, either at once from a drag or
 * over time from a slide. Rectangles and pointer positions come in screen pixels, so they are
 * divided by the canvas scale before they change the offset. A new slide or a press first stops
 * the tween on the content, so that two movements never write the same offset.
 */
#include "ui/scroll_row.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/tween.h"

namespace tr {

float ScrollRow::canvasScale() const {
    const eng::Canvas* c = eng::rectOf(gameObject()).canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

float ScrollRow::viewWidth() const {
    return eng::rectOf(gameObject()).screenRect().w / canvasScale();
}

float ScrollRow::minOffset() const {
    // A view 1000 wide with content of 1600 gives 500 - 1600 = -1100. Content of 300 would give
    // +200, which the cap turns into 0, so a short row stays put.
    return std::min(0.0f, viewWidth() * 0.5f - contentWidth);
}

float ScrollRow::offset() const {
    return content ? content->anchoredPosition.x : 0;
}

void ScrollRow::setOffset(float x) {
    if (!content) return;
    content->anchoredPosition.x = std::clamp(x, minOffset(), 0.0f);
}

void ScrollRow::slideBy(float units) {
    if (!content) return;
    eng::Tweens::stop(content->gameObject());
    // The end is clamped here because the tween writes the offset directly, without setOffset.
    const float to = std::clamp(offset() + units, minOffset(), 0.0f);
    eng::Ref<eng::RectTransform> target = content;
    eng::Tweens::value(&content->gameObject(), offset(), to, SLIDE_SECONDS, [target](float x) {
        if (target) target->anchoredPosition.x = x;
    });
}

void ScrollRow::bringIntoView(const eng::RectTransform& item) {
    const float s = canvasScale();
    // Room beside the item for the focus ring drawn around it.
    const float margin = VIEW_MARGIN * s;
    eng::Rect view = eng::rectOf(gameObject()).screenRect();
    view.x += margin;
    view.w -= 2 * margin;
    const eng::Rect r = item.screenRect();
    // An item 6 units beyond the left margin slides the content by +6. If both sides stick out,
    // the left one is served.
    if (r.x < view.x) return slideBy((view.x - r.x) / s);
    if (r.x + r.w > view.x + view.w) slideBy((view.x + view.w - r.x - r.w) / s);
}

void ScrollRow::Update() {
    if (!scrolling || !content) {
        // Switching scrolling off drops a held drag; a slide already running goes on.
        dragging_ = false;
        return;
    }
    drag();
}

// A press inside the view holds the content; moving drags it until the pointer lets go.
void ScrollRow::drag() {
    const bool touch = eng::Input::isMobilePlatform() && eng::Input::touchCount() > 0;
    const eng::Vec2 p =
        touch ? eng::Input::touches().front().position : eng::Input::mousePosition();
    const bool down = touch ? eng::Input::touches().front().phase == eng::TouchPhase::Began
                            : eng::Input::getButtonDown("Fire1");
    const bool held = touch ? eng::Input::touches().front().phase != eng::TouchPhase::Ended
                            : eng::Input::getButton("Fire1");
    // A drag can begin only on the press itself, inside the view and where the input layers let
    // the pointer through.
    if (down && eng::rectOf(gameObject()).screenRect().contains(p) &&
        eng::InputLayers::pointerReaches(gameObject(), p)) {
        dragging_ = true;
        lastX_ = p.x;
        eng::Tweens::stop(content->gameObject());
        return;
    }
    if (!dragging_) return;
    if (!held) {
        dragging_ = false;
        return;
    }
    setOffset(offset() + (p.x - lastX_) / canvasScale());
    // Updated even when the offset was clamped, so turning back at an end moves the content at
    // once.
    lastX_ = p.x;
}

}  // namespace tr
