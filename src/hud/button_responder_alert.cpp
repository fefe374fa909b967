/*
 * Hands a click on to the crash alert: with no alert it only logs, otherwise it plays the click
 * sound and makes the one call buttonNumber selects.
 */
#include "hud/button_responder_alert.h"

#include "platform/log.h"
#include "race/sound_base.h"

namespace tr {

void ButtonResponderAlert::OnButtonClicked() {
    if (!alert) {
        eng::log("ButtonResponderAlert: no crash alert to act on");
        return;
    }
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    switch (buttonNumber) {
        case CONTINUE:
            alert->ResumeGame();
            break;
        case RESTART:
            alert->RestartGame();
            break;
        case LEAVE:
            alert->LevelSelection();
            break;
        // A buttonNumber left at its default 0 ends up here.
        default:
            eng::log("ButtonResponderAlert: unknown button number " + std::to_string(buttonNumber));
            break;
    }
}

}  // namespace tr
