#pragma once
// A button of the vehicle screen: numbers 1 … 8 put that bike on the turntable, PAINT steps
// the livery, ACTION rides or buys the bike on show (handed to VehicleSelection), WATCH_VIDEO
// asks for a video for the locked bike on show (handed to VehicleRewardVidoHandler).
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderVehicle : public ButtonListener {
  public:
    static constexpr int PAINT = 9;
    static constexpr int ACTION = 10;
    static constexpr int WATCH_VIDEO = 11;

    int buttonNumber = 0;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
