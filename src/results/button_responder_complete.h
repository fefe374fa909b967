#pragma once
// The buttons of the race completion screen: go on to the level selection (the next-level
// and continue prompts), ride the same race again, watch it again, or ask for the unlocking
// video.
// `buttonNumber` picks the action, which the completion screen carries out.
#include "platform/ref.h"
#include "results/race_complete.h"
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderComplete : public ButtonListener {
  public:
    enum Role : int { CONTINUE = 1, RETRY = 2, WATCH_VIDEO = 3, WATCH_REPLAY = 4 };

    int buttonNumber = 0;
    eng::Ref<RaceComplete> screen;

  protected:
    void OnButtonClicked() override;
};

}  // namespace tr
