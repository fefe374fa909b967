#pragma once
// The home screen's set-up: prepares the saved progress on the first run, applies the
// developer switches, slides the title in and starts the menu music. Lives in "MainMenu".
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/run_state.h"

namespace tr {

class MainMenu : public eng::Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float TITLE_SECONDS = 5;
    static inline DeveloperSwitches& switches = RunState::current.switches;

    eng::Ref<eng::RectTransform> title;
    // Tells the player when a damaged save file had to be set aside at start-up.
    eng::Ref<eng::Label> noticeLabel;
    // How the menus are worked, for the device the game runs on (known from the first frame).
    eng::Ref<eng::Label> hintLabel;
    bool deletePrefs = false;
    bool unlockAllCars = false;
    bool unlockAllLevels = false;

    void Awake() override;
    void Start() override;

    // Every level locked but the first of the lap race, the police chase and the smash mode.
    static void prepareFirstRun();
    static void unlockEveryCar();
    static void unlockEveryLevel();
    // A phone has no keys to name: it taps, and its back button goes back.
    static std::string menuHint(bool phone);

  private:
    void animateTitle();
    static void playMenuMusic();
};

}  // namespace tr
