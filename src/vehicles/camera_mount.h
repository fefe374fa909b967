#pragma once
// The chase camera's mount on the bike: it follows the bike left and right at once and rises
// with most of a jump, so the bike visibly leaves the road yet stays big on the screen and
// below the read-outs at the top. Runs every frame on the bike's "CameraParent"; the only
// thing that moves the camera through a jump.
#include "platform/object.h"

namespace tr {

class CameraMount : public eng::Component {
  public:
    // Share of the bike's height above the road that the camera rises with: the rest lifts
    // the bike on the screen. Less, and a tall screen's read-outs cover the rider at the peak.
    static constexpr float RISE_SHARE = 0.88f;
    // Road units the camera draws back per unit of height. Drawing back sends the bike toward
    // the horizon, which lies just under the read-outs, so the camera keeps its distance.
    static constexpr float PULL_BACK = 0.0f;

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
