#pragma once
// The chase camera's mount on the bike: it follows the bike left and right at once, but rises
// with only a share of a jump and draws back, so the bike visibly leaves the road and its
// shadow stays in view. Runs every frame on the bike's "CameraParent".
#include "platform/object.h"

namespace tr {

class CameraMount : public eng::Component {
  public:
    // Share of the bike's height above the road that the camera rises with.
    static constexpr float RISE_SHARE = 0.5f;
    // Road units the camera draws back per unit of height, to keep the road under the bike.
    static constexpr float PULL_BACK = 1.0f;

    void Start() override;
    void Update() override;
    // The mount's local height and distance along the bike under a bike `height` above the
    // road.
    float localHeight(float height) const;
    float localZ(float height) const;

  private:
    float restY_ = 0;
    float restZ_ = 0;
};

}  // namespace tr
