#pragma once
// The help controls of the target games: the race's "?" button (also the Help key and the
// pad's back button) and the help card's resume and don't-show-again buttons. `buttonNumber`
// picks the control; the race manager opens and closes the card.
#include "ui/button_listener.h"

namespace tr {

class ButtonResponderHelp : public ButtonListener {
  public:
    enum Role : int { OPEN = 1, RESUME = 2, DONT_SHOW_AGAIN = 3 };

    int buttonNumber = 0;

  protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonClicked() override;

  private:
    // The control takes input now: "?" while the race runs unpaused, the card's buttons while
    // the card stands open.
    bool usable() const;
    // The Help key or pad button opens the card and closes it again; Enter closes it too.
    bool keyPressed() const;
    void act();
};

}  // namespace tr
