#pragma once
// Lays out its direct children once, on creation, for the screen against a reference
// resolution: positions follow the screen's width and height ratios, scales follow the ratio
// the scale mode picks. For a container whose canvas draws at pixel scale (see the note on
// the one that carries it); under a scaling canvas it would scale twice.
#include "platform/object.h"

namespace tr {

class VucanvasScaler : public eng::Component {
  public:
    enum class ScaleMode { MatchWidth = 0, MatchHeight = 1, Stretch = 2, matchWidthHeight = 3 };

    ScaleMode UI_SCALE_MODE = ScaleMode::MatchWidth;
    eng::Vec2 referenceResolution{1280, 720};
    // Working values of the one layout pass.
    float wmult = 1, hmult = 1;
    float scaleWidthMul = 1, scaleHeightMul = 1;
    eng::Vec2 sizeDelta{0, 0};  // the last child's size times its scale, before the pass

    void Awake() override;

  private:
    void placeChild(eng::GameObject& child);
};

}  // namespace tr
