#pragma once
// Blinks the picture, image and label on its own object by toggling their enabled state at a
// fixed interval of game clock. Scenes attach it; the standings switch it on and off at run time.
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace tr {

class UIBlink : public eng::Component {
  public:
    static constexpr float DEFAULT_INTERVAL = 0.5f;

    eng::Ref<eng::Picture> rwImg;
    eng::Ref<eng::Image> img;
    eng::Ref<eng::Label> txt;
    float interval = 0;
    float nextFrame = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Adds a blink to the object (or wakes its dormant one) and shows the object.
    static void attach(eng::GameObject& obj);
    // Ends the blink on the object, if any, and switches its picture, image and label off.
    static void detach(eng::GameObject& obj);
    // True while the object carries a running blink.
    static bool isBlinking(const eng::GameObject& obj);

  private:
    void toggle();
};

}  // namespace tr
