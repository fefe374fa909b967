#pragma once
// Places interface elements one way on a wide screen and another on a tall (portrait) one,
// and again whenever the window changes shape. Scenes fill it while they build; it does no
// work on a frame whose screen size is unchanged.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class OrientationLayout : public eng::Component {
  public:
    struct Placement {
        eng::Ref<eng::RectTransform> rect;
        eng::Vec2 wideAnchor, widePosition;
        eng::Vec2 tallAnchor, tallPosition;
    };
    // Width over height below which the tall placements apply.
    static constexpr float TALL_BELOW = 1;

    std::vector<Placement> placements;

    // An element stretched across the screen keeps its stretch and takes only the anchors'
    // heights.
    void place(eng::RectTransform& rect, eng::Vec2 wideAnchor, eng::Vec2 widePosition,
               eng::Vec2 tallAnchor, eng::Vec2 tallPosition);
    // Moves the wide placement of `rect` to height `y` (a control that its game or steering
    // lifts or lowers on a wide screen); an element placed by no one is left alone.
    void moveWide(const eng::RectTransform& rect, float y);
    // The layout on `obj` or the nearest of its parents, if any.
    static OrientationLayout* of(const eng::GameObject& obj);
    void Update() override;
    static bool tall();

  private:
    void apply();
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tr
