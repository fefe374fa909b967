#pragma once
// A button of the vehicle screen: numbers 1 … 8 put that bike on the turntable, PAINT steps
// the livery, ACTION rides or buys the bike on show. Hands the click to VehicleSelection.
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderVehicle : public ButtonListener {
  public:
    static constexpr int PAINT = 9;
    static constexpr int ACTION = 10;

    int buttonNumber = 0;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
