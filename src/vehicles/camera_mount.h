#pragma once
// The chase camera's mount on the bike: it follows the bike left and right at once, but rises
// with only a share of a jump, so the bike visibly leaves the road and its shadow stays in
// view. Runs every frame on the bike's "CameraParent".
#include "platform/object.h"

namespace tr {

class CameraMount : public eng::Component {
  public:
    // Share of the bike's height above the road that the camera rises with.
    static constexpr float RISE_SHARE = 0.35f;

    void Start() override;
    void Update() override;
    // The mount's local height under a bike `height` above the road.
    float localHeight(float height) const;

  private:
    float restY_ = 0;
};

}  // namespace tr
