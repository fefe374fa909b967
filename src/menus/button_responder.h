#pragma once
// The navigation button of the menu and result screens: by its `buttonNumber` it hands the
// click to the results sequence (next), goes home, restarts the scene, goes to the level
// screen (with or without starting the menu music), or watches the race again. Scenes
// configure the number.
#include "ui/button_listener.h"

namespace tr {

class ButtonResponder : public ButtonListener {
  public:
    static constexpr int NEXT = 1;
    static constexpr int HOME = 2;
    static constexpr int RESTART = 3;
    static constexpr int LEVELS_WITH_MENU_MUSIC = 4;
    static constexpr int LEVELS = 5;
    static constexpr int WATCH_REPLAY = 6;

    int buttonNumber = 0;

    // The level selection's animationFlag while it plays an unlock: the home and level buttons
    // wait for it to end.
    static constexpr int LEVEL_SELECTION_ANIMATING = 1;

    // The action of `buttonNumber`, after the click sound.
    void respondToButtonClick();

  protected:
    void OnButtonClicked() override;
    void OnUpdate() override;

  private:
    bool waitsForResultsCount() const;
    void watchReplay();
    static void restart();
    static void levelsWithMenuMusic();
};

}  // namespace tr
