#pragma once
// Fades the picture, image and label on its own object in from transparent, the label rising,
// optionally spinning and growing; it never stops by itself. Scenes attach it to what should
// arrive with a flourish (the end screen's win glow).
#include "ui/fade_effect.h"

namespace tr {

class UIFadeIn : public FadeEffect {
  public:
    static constexpr float GROWTH = 1.03f;

    // Starts each graphic transparent, keeping its red, green and blue.
    void Start() override;
    // Alpha climbs past 1 too: a vertex draws it as opaque.
    void Update() override;
};

}  // namespace tr
