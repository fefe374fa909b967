#pragma once
// A horizontal scroll view: drags its content left and right with the mouse or a finger,
// slides it by a step for the arrow controls and brings an item into view for the keyboard
// focus. The level selection switches it off while its animations run.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class ScrollRow : public eng::Component {
  public:
    static constexpr float SLIDE_SECONDS = 0.35f;
    // Canvas units kept clear between an item brought into view and the view's edge.
    static constexpr float VIEW_MARGIN = 16;

    // The scrolling content, anchored at the view's left edge; its x offset is the scroll.
    eng::Ref<eng::RectTransform> content;
    // Width of the content in canvas units (the row of items).
    float contentWidth = 0;
    // Scrolling on; off while an animation runs.
    bool scrolling = true;

    void Update() override;

    // Offsets the content may take: from the one that shows the content's end in the middle
    // of the view to 0 (its start at the view's left edge).
    float minOffset() const;
    float offset() const;
    // Sets the offset, kept inside the range.
    void setOffset(float x);
    // Slides by `units` (negative: the content moves left) over SLIDE_SECONDS.
    void slideBy(float units);
    // Slides so that the item's rectangle is wholly inside the view, VIEW_MARGIN from its edges.
    void bringIntoView(const eng::RectTransform& item);
    // Width of the view in canvas units.
    float viewWidth() const;
    bool dragging() const { return dragging_; }

  private:
    float canvasScale() const;
    void drag();

    bool dragging_ = false;
    float lastX_ = 0;
};

}  // namespace tr
