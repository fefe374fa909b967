#pragma once
// An interface spinner: turns its rectangle steadily clockwise. Runs by itself every frame.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class RotateCircle : public eng::Component {
  public:
    // Degrees per second about the screen's z axis (negative: clockwise).
    static constexpr float DEGREES_PER_SECOND = -60;

    eng::Ref<eng::RectTransform> _rect;

    void Start() override;
    void Update() override;
};

}  // namespace tr
