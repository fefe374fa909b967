/*
 * Turns a click on one of the completion buttons into a call on the linked completion screen,
 * chosen by the button's number.
 */
#include "results/button_responder_complete.h"

#include <string>

#include "platform/log.h"
#include "race/sound_base.h"

namespace tr {

void ButtonResponderComplete::OnButtonClicked() {
    // Checked before the sound, so a button without a screen stays silent and leaves a log line.
    if (!screen) {
        eng::log("ButtonResponderComplete: no completion screen to act on");
        return;
    }
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    switch (buttonNumber) {
        case CONTINUE:
            screen->GoToLevels();
            break;
        case RETRY:
            screen->Retry();
            break;
        case WATCH_VIDEO:
            screen->WatchVideoAd();
            break;
        case WATCH_REPLAY:
            screen->WatchReplay();
            break;
        default:
            eng::log("ButtonResponderComplete: unknown button number " +
                     std::to_string(buttonNumber));
            break;
    }
}

}  // namespace tr
