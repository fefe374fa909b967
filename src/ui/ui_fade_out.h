#pragma once
// Fades the picture, image and label on its own object to transparent, optionally spinning
// and growing it, and removes the object once faded. Game code adds it at run time (a
// knocked-out rival's rank dot, a level button opening).
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class UIFadeOut : public eng::Component {
  public:
    static constexpr float DEFAULT_DURATION = 1;
    // An image fading over exactly this long stays, faded, instead of being removed.
    static constexpr float KEEP_IMAGE_DURATION = 0.7f;
    static constexpr float SPIN_DEGREES = 10;
    static constexpr float GROWTH = 1.008f;
    static constexpr float TEXT_RISE = 1;

    eng::Ref<eng::Picture> rwImg;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Label> txt;
    bool shouldRotate = true;
    bool shouldScale = false;
    float duration = 0;

    void Start() override;
    void Update() override;

  private:
    // Lowers an alpha by this frame's share; true once it is gone.
    bool fade(float& alpha) const;
};

}  // namespace tr
