#pragma once
// Fades a board over the road (an arch's banner, a checkpoint's board) while it stands behind
// the read-out strip or the see-through route map, so they stay readable over its lettering,
// and brings it back once it is clear. Runs every frame on the board, after everything has
// moved; pixels only.
#include "platform/object.h"
#include "platform/render.h"

namespace tr {

class BoardFade : public eng::Component {
  public:
    // The board's opacity behind the strip, and how fast it gets there (opacity per second).
    static constexpr float BEHIND_ALPHA = 0.25f;
    static constexpr float FADE_RATE = 10;
    // A board counts as behind a box once it reaches this share of the screen's height into
    // it: one just touching its edge (the start banner at the start) stays whole.
    static constexpr float REACH_SHARE = 0.02f;

    void Start() override;
    void LateUpdate() override;
    // Whether the board, as the main camera shows it on a screen of this size, reaches into
    // the read-out strip or the route map.
    bool behindInterface(int width, int height) const;

  private:
    eng::MaterialPtr mat_;
};

}  // namespace tr
