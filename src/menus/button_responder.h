#pragma once
// The navigation button of the menu and result screens: by its `buttonNumber` it hands the
// click to the results sequence (next), goes home, restarts the scene, or goes to the level
// screen (with or without starting the menu music). Scenes configure the number.
#include <functional>

#include "ui/button_listener.h"

namespace tr {

class ButtonResponder : public ButtonListener {
  public:
    static constexpr int NEXT = 1;
    static constexpr int HOME = 2;
    static constexpr int RESTART = 3;
    static constexpr int LEVELS_WITH_MENU_MUSIC = 4;
    static constexpr int LEVELS = 5;

    int buttonNumber = 0;

    // The results sequence's answer to its Next button; it sets this while it is on screen.
    static inline std::function<void()> respondToNextButton;
    // Whether the level screen is playing its unlock animation, which the home and level
    // buttons wait for; the level screen sets this while it is loaded.
    static inline std::function<bool()> levelUnlockAnimating;

    // The action of `buttonNumber`, after the click sound.
    void respondToButtonClick();

  protected:
    void OnButtonClicked() override;
    void OnUpdate() override;

  private:
    static void restart();
    static void levelsWithMenuMusic();
};

}  // namespace tr
