#pragma once
// What fading in and fading out share: the picture, image and label on the object, the
// duration, and the spin and growth that go with the fade. The fades derive from it.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class FadeEffect : public eng::Component {
  public:
    static constexpr float DEFAULT_DURATION = 1;
    static constexpr float SPIN_DEGREES = 10;
    static constexpr float TEXT_RISE = 1;

    eng::Ref<eng::Picture> rwImg;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Label> txt;
    bool shouldRotate = true;
    bool shouldScale = false;
    float duration = 0;  // 0 fades over DEFAULT_DURATION seconds

    // Finds the three graphics and settles the duration.
    void Start() override;

  protected:
    // This frame's share of the fade.
    float step() const;
    // Spins and grows the object as asked, growing by `growth` a frame.
    void drift(float growth);
};

}  // namespace tr
