#pragma once
// The level selection of one game type: the row of 30 level buttons, its centring on the last
// level played, the scrolling switch the unlock animations hold, the alerts and the way back.
// One per "LevelSelection" scene, on the scroll view; the level buttons reach it as `agent`.
#include <array>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "ui/menu_focus.h"
#include "ui/menu_scene_state.h"
#include "ui/scroll_row.h"

namespace tr {

class ButtonResponderLevel;

class LevelSelection : public eng::Component {
  public:
    static constexpr int BADGE_COUNT = 4;
    static constexpr int FIRST_SCROLLED_LEVEL = 4;
    static constexpr float NEXT_LEVEL_SLIDE_SECONDS = 1.5f;
    static constexpr float ALERT_SLIDE_SECONDS = 1;
    static constexpr float POP_UP_RISE = 50;
    static constexpr float POP_UP_GROW_SECONDS = 0.5f;
    static constexpr float POP_UP_SHOWN_SECONDS = 2;

    eng::Ref<eng::Label> heading;
    // The scrolling content; its child i − 1 is the button of level i.
    eng::Ref<eng::RectTransform> scrollRect;
    eng::Ref<ScrollRow> scrollView;
    // The keyboard and pad way through the screen; a focused level is scrolled into view.
    eng::Ref<MenuFocus> menuFocus;
    eng::Ref<eng::GameObject> loading;
    std::array<eng::TexturePtr, BADGE_COUNT> badgeImages;
    int animationFlag = 0;
    eng::Ref<eng::RectTransform> alert;
    eng::Ref<eng::Label> alertLabel;
    eng::Vec2 alertActualPos{0};
    std::string smashNCrashDis_Unlocked;
    std::string policeCrashDis_Unlocked;
    // Distance between the centres of neighbouring level buttons, in canvas units.
    float buttonSpacing = 0;

    static inline LevelSelection*& agent = MenuSceneState::current.levelSelection;
    static inline std::string& gameTypeLevelName = MenuSceneState::current.gameTypeLevelName;
    static inline int& focusedLevel = MenuSceneState::current.focusedLevel;
    static inline int& isAlertInProgress = MenuSceneState::current.levelAlertInProgress;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void setScrollingEnabled(bool on);
    void scrollToNextLevel();
    void unlockFreshLevel();
    void displayLoading();
    void PopUpAlert(ButtonResponderLevel& button, int num);
    void LaunchAlert(int type);
    void DisableHelpAlert();
    void LoadFirstScene();

    // The button of level n (1 … 30), or null.
    ButtonResponderLevel* levelButton(int n) const;
    // The row offset that puts level n's button in the middle of the view.
    float centredOffset(int n) const;
    static std::string headingFor(GameType gameType);

  private:
    eng::Routine DisableAlert();
    eng::Routine DisableAlert3();
    void checkModeUnlocks(GameType gameType);
    float screenWidthUnits() const;
    void setUpFocus(GameType gameType);
    void dropStrayFreshLevel();

    GameType gameType_ = GameType::None;
    eng::Ref<ButtonListener> lastFocused_;
    eng::Ref<eng::GameObject> alertHome_;
};

}  // namespace tr
