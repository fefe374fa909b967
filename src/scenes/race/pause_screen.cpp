#include "scenes/race/pause_screen.h"

#include "hud/button_responder_alert.h"
#include "hud/button_responder_pause.h"
#include "hud/button_responder_resume.h"
#include "menus/bound_button.h"
#include "menus/options_screen.h"
#include "platform/audio.h"
#include "race/game_play.h"
#include "race/race_scene_state.h"
#include "scenes/race/alert_panel.h"
#include "scenes/race/race_controls.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"

namespace tr::race_scene {
namespace {

// Right column, just above the livery button and anchored like it, so it stays clear of it
// and of the route map above at every screen shape; game types 3 and 4 raise it a little,
// which still clears the map. A tall screen puts it on top of the column of controls.
constexpr eng::Vec2 BOTTOM_RIGHT{1, 0};
constexpr eng::Vec2 PAUSE_POSITION{-115, 355};
constexpr eng::Vec2 TALL_PAUSE_POSITION{-115, 610};
constexpr float PAUSE_SIZE = 56;
constexpr int PAUSE_ROWS = 4;
constexpr int OPTIONS_ROW = 3;

ButtonResponderPause& buildPauseButton(eng::GameObject& hud) {
    eng::GameObject& plate =
        controlPlate(hud, "PauseButton", "pause", BOTTOM_RIGHT, PAUSE_POSITION, PAUSE_SIZE)
            .gameObject();
    hudLayout(hud).place(eng::rectOf(plate), BOTTOM_RIGHT, PAUSE_POSITION, BOTTOM_RIGHT,
                         TALL_PAUSE_POSITION);
    RaceSceneState::current.buttons.emplace_back(&plate);
    auto& button = plate.addComponent<ButtonResponderPause>();
    button.heldColor = CONTROL_HELD;
    return button;
}

// The options open over the paused race, in place of the pause screen, which comes back
// when they close; the race stays paused all along.
BoundButton& buildOptionsButton(eng::GameObject& screen) {
    auto& button = alertButtonPlate(screen, "PauseOptions", "Options", OPTIONS_ROW)
                       .addComponent<BoundButton>();
    eng::Ref<eng::GameObject> shown = &screen;
    button.onClick = [shown] {
        if (!shown) return;
        shown->setActive(false);
        OptionsScreen::open([shown] {
            if (shown) shown->setActive(true);
        });
    };
    return button;
}

}  // namespace

void buildPauseScreen(GamePlay& gp, eng::GameObject& hud, CrashedAlert& alert) {
    eng::Ref<eng::AudioListener> listener = gp.getComponent<eng::AudioListener>();
    ButtonResponderPause& pause = buildPauseButton(hud);
    eng::GameObject& screen = alertPanel(hud, "PauseScreen", "Paused", PAUSE_ROWS);
    auto& resume =
        alertButtonPlate(screen, "Resume", "Resume", 0).addComponent<ButtonResponderResume>();
    resume.blackBg = &screen;
    resume.audioListener = listener;
    auto& restart =
        alertButtonPlate(screen, "PauseRestart", "Restart", 1).addComponent<ButtonResponderAlert>();
    restart.buttonNumber = ButtonResponderAlert::RESTART;
    restart.alert = &alert;
    auto& leave = alertButtonPlate(screen, "PauseLeave", "Level selection", 2)
                      .addComponent<ButtonResponderAlert>();
    leave.buttonNumber = ButtonResponderAlert::LEAVE;
    leave.alert = &alert;
    BoundButton& options = buildOptionsButton(screen);
    // Escape resumes through the pause key; the arrows and Enter (or the pad) choose a button.
    auto& focus = screen.addComponent<MenuFocus>();
    focus.add(resume);
    focus.add(restart);
    focus.add(leave);
    focus.add(options);
    pause.blackBg = &screen;
    pause.audioListener = listener;
    pause.resumeButton = &resume;
}

}  // namespace tr::race_scene
