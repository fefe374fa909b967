#pragma once
// The start screen until the full menus land: pick a game type and a level with the arrows
// (or by clicking the arrows' halves of the screen), then ride. Driven by the "MainMenu" scene.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace tr {

class StartMenu : public eng::Component {
  public:
    eng::Ref<eng::Label> gameTypeLabel;
    eng::Ref<eng::Label> levelLabel;
    // Tells the player when a damaged save file had to be set aside at start-up.
    eng::Ref<eng::Label> noticeLabel;
    int gameType = 1;
    int level = 1;

    void Start() override;
    void Update() override;

    // Writes the choice to the store and loads the race.
    void ride();
    static const char* gameTypeName(int gameType);

  private:
    void step(int gameTypeDelta, int levelDelta);
    void refresh();
    void pointerChoice();
    void playMenuMusic();
};

// Turns its object slowly about the vertical axis (the bike on the start screen).
class Turntable : public eng::Component {
  public:
    float degreesPerSecond = 25;
    void Update() override;
};

// Leaves a finished race for the start screen with Enter, Escape, a click or a tap (while the
// race runs, Escape pauses it). Sits in the race scene until its end screens land.
class RaceExit : public eng::Component {
  public:
    static constexpr float SECONDS_BEFORE_LEAVING = 1.5f;
    void Update() override;

  private:
    float overFor_ = 0;
};

}  // namespace tr
