#include "hud/button_responder_pause.h"

#include "bridges/jc_bridge.h"
#include "hud/button_responder_resume.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_layers.h"
#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "ui/orientation_layout.h"

namespace tr {

void ButtonResponderPause::OnAwake() {
    agent = this;
}

void ButtonResponderPause::OnDestroy() {
    if (agent == this) agent = nullptr;
    // A race left from the pause screen leaves nothing that outlives it held.
    gameObject().world().holdPlayback(false);
}

void ButtonResponderPause::OnStart() {
    rt = rectTransform;
    setShown(blackBg, false);
    const GamePlay* race = GamePlay::agent;
    if (!race) return;
    if (race->gameType != GameType::HP && race->gameType != GameType::SmashAndCrash) return;
    eng::RectTransform& rect = eng::rectOf(gameObject());
    rect.anchoredPosition.y += canvasUnits(
        TARGET_GAME_RAISE * static_cast<float>(eng::Input::screenHeight()) / REFERENCE_HEIGHT);
    // A tall screen keeps the button on top of its column of controls.
    if (auto* layout = OrientationLayout::of(gameObject()))
        layout->moveWide(rect, rect.anchoredPosition.y);
}

void ButtonResponderPause::OnUpdate() {
    const GamePlay* race = GamePlay::agent;
    if (!race) return;
    // Whatever paused the race (this screen, the crash alert, a help card), touches wait.
    isEnabled = race->isPaused == 0;
    answerPauseKey();
    pauseWhenUnfocused();
}

bool ButtonResponderPause::raceRunning() const {
    const GamePlay* race = GamePlay::agent;
    return race && race->raceStatus == RaceStatus::Running && gameObject().activeInHierarchy();
}

// Escape, the back button and the start button work like the two on-screen buttons; only the
// pause screen resumes this way, never the crash alert.
void ButtonResponderPause::answerPauseKey() {
    if (!eng::Input::getButtonDown("Pause") || !eng::InputLayers::keysReach(gameObject())) return;
    const GamePlay* race = GamePlay::agent;
    if (race->isPaused == 0) {
        OnButtonClicked();
        return;
    }
    if (blackBg && blackBg->activeSelf() && resumeButton) resumeButton->resumeGame();
}

// A race left running in the background would be lost by the time the player is back.
void ButtonResponderPause::pauseWhenUnfocused() {
    if (eng::Input::hasFocus() || !raceRunning() || GamePlay::agent->isPaused != 0) return;
    muteMusic();
    pauseTheGame();
}

void ButtonResponderPause::muteMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (bank && bank->source && bank->source->isPlaying()) bank->source->mute = true;
}

void ButtonResponderPause::OnButtonClicked() {
    if (!raceRunning()) return;
    muteMusic();
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    pauseGame();
}

void ButtonResponderPause::pauseGame() {
    const GamePlay* race = GamePlay::agent;
    if (!race || race->isPaused != 0) return;
    pauseTheGame();
    JCBridge::LaunchAdInterstitial(AdMoment::Interruption);
}

void ButtonResponderPause::pauseTheGame() {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    if (audioListener) audioListener->enabled = false;
    setShown(blackBg, true);
    race->pause();
    // Nothing moves behind the pause screen: the riders' clips and the effects stop as they
    // are, so an unchanged frame need not be drawn again.
    gameObject().world().holdPlayback(true);
    if (eng::Tweens::count(gameObject()) >= 1) eng::Tweens::pauseAll();
}

}  // namespace tr
