#pragma once
// The crash alert: watches the bike's crash flags every frame and, on a crash, shakes the
// camera, stops the race and offers continue (full health), restart or leave. Lives on the
// race interface; its three buttons call ResumeGame, RestartGame and LevelSelection.
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "race/race_scene_state.h"

namespace tr {

class CrashedAlert : public eng::Component {
  public:
    static constexpr eng::Vec3 SHAKE_AMOUNT{0.2f, 0.25f, 0.15f};
    static constexpr float SHAKE_SECONDS = 0.25f;
    static constexpr float ALERT_DELAY_SECONDS = 1;
    static constexpr float FLAG_RESET_SECONDS = 0.6f;
    // Where leaving goes: the level screen, or the start screen while there is none.
    static constexpr char LEVEL_SELECTION_SCENE[] = "LevelSelection";
    static constexpr char START_SCENE[] = "MainMenu";

    eng::Ref<eng::GameObject> crashAlert;

    static inline CrashedAlert*& agent = RaceSceneState::current.crashedAlert;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the alert's panel is up, waiting for one of its buttons.
    bool isUp() const;

    void ResumeGame();
    void RestartGame();
    void LevelSelection();

  private:
    void startCrash();
    eng::Routine ShowCrashedAlert();
    eng::Routine resetFlags();
};

// Turns the race camera's audio listener on or off (off: nothing is heard).
void setRaceHearing(bool on);

}  // namespace tr
