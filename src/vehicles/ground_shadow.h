#pragma once
// A soft shadow that stays on the road under whatever carries it: when the carrier rises
// (a jump) the shadow keeps to the ground and shrinks and fades with the height, so a jump and
// its landing read at a glance. Runs every frame on the shadow under its carrier; stands still
// while the race is paused.
#include "platform/object.h"
#include "platform/render.h"

namespace tr {

class GroundShadow : public eng::Component {
  public:
    static constexpr float GROUND_LIFT = 0.03f;
    // At this height the shadow is at its smallest and faintest.
    static constexpr float FULL_HEIGHT = 10;
    static constexpr float SMALLEST = 0.6f;
    static constexpr float FAINTEST = 0.7f;

    void Start() override;
    void Update() override;
    // Share of the rest size (and of the rest opacity) at `height` above the road.
    static float shareAt(float height);

  private:
    eng::MaterialPtr mat_;
    eng::Vec3 restScale_{1};
    float restAlpha_ = 1;
};

}  // namespace tr
