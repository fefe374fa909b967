#include "hud/button_responder_resume.h"

#include "platform/engine.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "race/sound_base.h"

namespace tr {

void ButtonResponderResume::OnStart() {
    rt = rectTransform;
}

void ButtonResponderResume::OnButtonClicked() {
    resumeGame();
}

void ButtonResponderResume::resumeGame() {
    if (audioListener) audioListener->enabled = true;
    if (SoundBase* bank = SoundBase::Instance) {
        if (bank->source) bank->source->mute = false;
        bank->play(bank->click);
    }
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    if (race->isPaused != 0) {
        setShown(blackBg, false);
        race->resume();
        gameObject().world().holdPlayback(false);
        settleRaceButtons();
        return;
    }
    setShown(blackBg, true);
    race->pause();
    gameObject().world().holdPlayback(true);
}

// The pause froze every tween, the pause button's spring-back among them; the frozen tweens
// stay frozen, but the buttons the player needs next must not stay half-shrunk.
void ButtonResponderResume::settleRaceButtons() {
    for (const auto& canvas : GamePlay::agent->gamePlayCanvases) {
        if (!canvas) continue;
        for (ButtonListener* button : canvas->getComponentsInChildren<ButtonListener>(true))
            button->settle();
    }
}

}  // namespace tr
