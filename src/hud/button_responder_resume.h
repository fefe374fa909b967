#pragma once
// The pause screen's resume button: brings back the sound and the music and lets the race run
// on; the race's own buttons are made whole again if the pause froze them mid-spring.
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderResume : public ButtonListener {
  public:
    eng::Ref<eng::GameObject> blackBg;
    eng::Ref<eng::AudioListener> audioListener;
    eng::Ref<eng::RectTransform> rt;

    // What a click does: resumes a paused race (a running one is paused instead).
    void resumeGame();

  protected:
    void OnStart() override;
    void OnButtonClicked() override;

  private:
    static void settleRaceButtons();
};

}  // namespace tr
