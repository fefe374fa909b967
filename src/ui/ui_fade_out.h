#pragma once
// Fades the picture, image and label on its own object to transparent, optionally spinning
// and growing it, and removes the object once faded. Game code adds it at run time (a
// knocked-out rival's rank dot, a level button opening).
#include "ui/fade_effect.h"

namespace tr {

class UIFadeOut : public FadeEffect {
  public:
    // An image fading over exactly this long stays, faded, instead of being removed.
    static constexpr float KEEP_IMAGE_DURATION = 0.7f;
    static constexpr float GROWTH = 1.008f;

    void Update() override;

  private:
    // Lowers an alpha by this frame's share; true once it is gone.
    bool fade(float& alpha) const;
};

}  // namespace tr
