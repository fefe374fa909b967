#pragma once
// The "Help" scene's text: what each game type asks of the rider, and the controls of the
// device the game runs on (keyboard, mouse and gamepad on a computer, touch and tilt on a
// phone).
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"

namespace tr {

class HelpScreen : public eng::Component {
  public:
    eng::Ref<eng::Label> controlsLabel;

    void Start() override;
    // What a game type (1 … 4) asks of the rider; empty for any other number.
    static std::string goalOf(GameType gameType);
    // A phone without a tilt sensor steers with the on-screen arrows.
    static std::string controlsFor(bool phone, bool tiltSensor);
};

}  // namespace tr
