#pragma once
// The main menu's controls: the rider-name field, the game-type buttons and the rules that
// keep the police chase and the smash mode locked until enough levels of another game type
// are open, with the alerts that explain or celebrate them. Its handlers are bound to the
// buttons of "MainMenu" (and `GoToMainMenu` to the back controls of other menu scenes).
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "progress/run_state.h"
#include "ui/menu_scene_state.h"

namespace tr {

class GUIEvents : public eng::Component {
  public:
    static constexpr int DEFAULT_LEVELS_TO_UNLOCK = RunState::DEFAULT_LEVELS_TO_UNLOCK;
    static constexpr float ALERT_GAP = 40;
    static constexpr float DRIFT_ALERT_SHIFT = 50;
    // The alert keeps this far (in canvas units) from the edges of the screen.
    static constexpr float EDGE_MARGIN = 12;
    // Room kept between a game-type button's label and its lock badge, in layout units.
    static constexpr float BADGE_GAP = 6;
    static constexpr float TRANSIENT_SECONDS = 3;
    static constexpr float POP_SECONDS = 0.5f;
    static constexpr int NAME_LIMIT = 14;

    // Which alert shows (`inProgress`).
    static constexpr int ALERT_NONE = 0;
    static constexpr int ALERT_SMASH = 1;
    static constexpr int ALERT_POLICE = 2;
    static constexpr int ALERT_DRIFT = 3;
    // Messages of `PopUpAlert`: positive ones celebrate, negative ones explain a lock.
    static constexpr int MESSAGE_SMASH_UNLOCKED = 1;
    static constexpr int MESSAGE_SMASH_LOCKED = -1;
    static constexpr int MESSAGE_POLICE_UNLOCKED = 2;
    static constexpr int MESSAGE_POLICE_LOCKED = -2;
    static constexpr int MESSAGE_DRIFT = 3;

    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::TextField> playerNameField;
    // First child: the message label; last child: what only the congratulation shows (its
    // close control); the Image on its parent: the congratulation's backdrop.
    eng::Ref<eng::RectTransform> levelLockAlert;
    eng::Ref<eng::RectTransform> policeCrashButton, smashNCrashButton, driftButton;

    std::string smashNCrashDisToUnlock, policeCrashDisTounlock;
    std::string smashNCrashDis_Unlocked, policeCrashDis_Unlocked, drift_dis;
    int smashNCrashToUnlock = DEFAULT_LEVELS_TO_UNLOCK;
    int policeCrashToUnlock = DEFAULT_LEVELS_TO_UNLOCK;
    int inProgress = ALERT_NONE;
    int pref_PlaySmashAndCrash = 0;
    int pref_PlayPoliceCrash = 0;
    // Developer switch: the smash mode counts as unlocked (never on a phone).
    bool unlockLevels = false;

    // This menu's thresholds, kept for the level selection; 1 while an alert shows.
    static inline int& _smashNCrashToUnlock = RunState::current.smashLevelsToUnlock;
    static inline int& _policeCrashToUnlock = RunState::current.policeLevelsToUnlock;
    static inline int& isAlertActived = MenuSceneState::current.unlockAlertShown;

    void Awake() override;
    void Start() override;

    void PlayRally();
    void PlayKnockOut();
    void PlayHP();
    void PlaySmashAndCrash();
    void PlayDrift();
    void GoToHelp();
    void GoToRecords();
    void GoToMainMenu();
    void DisableUnlockAlert();
    void CheckUnlockGameMode();
    void PopUpAlert(int num);

    bool smashUnlocked() const { return pref_PlaySmashAndCrash >= smashNCrashToUnlock; }
    bool policeUnlocked() const { return pref_PlayPoliceCrash >= policeCrashToUnlock; }

    // The name a rider types, as saved: blanks trimmed, "You" when nothing is left.
    static std::string riderName(std::string_view typed);
    // "Complete 3 more Lap Race \nLevels To Unlock" and the like.
    static std::string lockMessage(int remaining, std::string_view modeName);
    // Levels 2 … 30 of a rank prefix that are not locked (an absent key counts as locked).
    static int openLevelsBeyondFirst(GameType gameType);

  private:
    eng::Routine DisableAlert1();
    void restartTransientTimer();
    static void showLockBadge(eng::RectTransform* button, int open, int needed);
    static void fitLabelBesideBadge(const eng::RectTransform& button, eng::GameObject& badge);
    void openCongratulation(int num);
    void showCongratulationParts(bool shown);
    eng::GameObject* alertLastChild() const;
    eng::Image* backdrop() const;
    eng::Vec2 alertPlaceAbove(const eng::RectTransform& button, float shiftX) const;
    void shrinkAlert();
    void playOrExplain(bool unlocked, GameType gameType, int alert, int lockedMessage);
    void chooseGameType(GameType gameType);
    void loadScene(const char* name);
    static void playClick();
};

}  // namespace tr
