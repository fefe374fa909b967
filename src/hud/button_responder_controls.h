#pragma once
// The race's on-screen controls: throttle, steer right and left, nitro, livery change and
// jump, one class selected by `buttonNumber`. They write the race manager's input fields or
// call the bike; on a desktop the nitro and livery buttons also answer their key and pad button.
#include "ui/button_listener.h"

namespace tr {

class ButtonResponder_Controls : public ButtonListener {
  public:
    enum Role : int {
        THROTTLE = 1,
        STEER_RIGHT = 2,
        STEER_LEFT = 3,
        NITRO = 4,
        LIVERY = 5,
        JUMP = 6
    };
    // Nitro and jump move down to this anchored y (of a 768-pixel-high screen) under tilt.
    static constexpr float TILT_LOW_Y = -240;
    static constexpr float REFERENCE_HEIGHT = 768;

    int buttonNumber = 0;

    // The race's spendNitro, when there is a race.
    static void assignNitro();

    // The pedal stays lit while its throttle is kept (after the button's own exit look).
    void LateUpdate() override;

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonDown() override;
    void OnButtonHold() override;
    void OnButtonClicked() override;
    void OnButtonExit() override;

  private:
    void holdThrottle();
    // The pointer (or finger) that pressed the pedal is still down.
    bool pedalPointerDown() const;
    void keepOrReleaseThrottle();
    void releaseThrottle();
    void releaseSteering();
    void answerKeys();
    void tint(const eng::Color& color);

    // The pedal's pointer slid off it while still down (onto an arrow, to steer with one
    // hand): the throttle stays held until that pointer lets go.
    bool throttleKept_ = false;
    int pedalFinger_ = -1;
};

}  // namespace tr
