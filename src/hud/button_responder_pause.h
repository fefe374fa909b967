#pragma once
// The race's pause button: stops the race behind the pause screen and silences it. Also
// answers Escape, a phone's back button and a pad's start button (pause, and resume while the
// pause screen is up), and pauses a race whose window goes to the background.
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderResume;

class ButtonResponderPause : public ButtonListener {
  public:
    // Game types 3 and 4 carry the button this much higher (of a 768-pixel-high screen).
    static constexpr float TARGET_GAME_RAISE = 50;
    static constexpr float REFERENCE_HEIGHT = 768;

    eng::Ref<eng::GameObject> blackBg;
    eng::Ref<eng::AudioListener> audioListener;
    eng::Ref<eng::RectTransform> rt;
    static inline ButtonResponderPause*& agent = RaceSceneState::current.pauseResponder;
    // The pause screen's resume button, which Escape and the start button press.
    eng::Ref<ButtonResponderResume> resumeButton;

    // Pauses the race unless it is paused already, and asks for an interstitial.
    void pauseGame();
    // The pausing itself, without the advert request.
    void pauseTheGame();

    void OnDestroy() override;

  protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonClicked() override;

  private:
    bool raceRunning() const;
    void muteMusic();
    void answerPauseKey();
    void pauseWhenUnfocused();
};

}  // namespace tr
