/*
 * Opens and closes the help card by click or by key. OnUpdate refreshes isEnabled and then looks
 * at the keys, and both routes end in act(), which plays the click sound and forwards to the race
 * manager. Without a race the control is disabled and act() only logs.
 */
#include "hud/button_responder_help.h"

#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"

namespace tr {

void ButtonResponderHelp::OnStart() {
    const GamePlay* race = GamePlay::agent;
    // A "?" that opens nothing would only puzzle: races without a card carry none.
    if (buttonNumber == OPEN && race && !race->helpCardAvailable()) gameObject().setActive(false);
}

void ButtonResponderHelp::OnUpdate() {
    // Set before the key test, so key and button obey the same condition within a frame.
    isEnabled = usable();
    if (isEnabled && keyPressed()) act();
}

bool ButtonResponderHelp::usable() const {
    const GamePlay* race = GamePlay::agent;
    if (!race) return false;
    if (buttonNumber == OPEN) return race->isPaused == 0 && race->raceStatus == RaceStatus::Running;
    return race->helpCardOpen();
}

bool ButtonResponderHelp::keyPressed() const {
    if (buttonNumber == OPEN) return eng::Input::getButtonDown("Help");
    if (buttonNumber == RESUME)
        return eng::Input::getButtonDown("Help") || eng::Input::getKeyDown(eng::Key::Return);
    // Don't-show-again has no key and answers clicks only.
    return false;
}

void ButtonResponderHelp::OnButtonClicked() {
    act();
}

void ButtonResponderHelp::act() {
    GamePlay* race = GamePlay::agent;
    if (!race) {
        eng::log("ButtonResponderHelp: no race to act on");
        return;
    }
    // Comes before the switch, so an unknown number still clicks before it is logged.
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    switch (buttonNumber) {
        case OPEN:
            race->Help();
            break;
        case RESUME:
            race->Resume();
            break;
        case DONT_SHOW_AGAIN:
            race->DontshowAgain();
            break;
        default:
            eng::log("ButtonResponderHelp: unknown button number " + std::to_string(buttonNumber));
            break;
    }
}

}  // namespace tr
