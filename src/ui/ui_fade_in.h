#pragma once
// Fades the picture, image and label on its own object in from transparent, the label rising,
// optionally spinning and growing; it never stops by itself. Scenes attach it to short-lived
// lines that should arrive with a flourish.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class UIFadeIn : public eng::Component {
  public:
    static constexpr float DEFAULT_DURATION = 1;
    static constexpr float SPIN_DEGREES = 10;
    static constexpr float GROWTH = 1.03f;
    static constexpr float TEXT_RISE = 1;

    eng::Ref<eng::Picture> rwImg;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Label> txt;
    bool shouldRotate = true;
    bool shouldScale = false;
    float duration = 0;  // 0 fades in over DEFAULT_DURATION seconds

    void Start() override;
    void Update() override;

  private:
    // Raises an alpha by this frame's share (past 1 too: the colour saturates).
    void brighten(float& alpha) const;
};

}  // namespace tr
