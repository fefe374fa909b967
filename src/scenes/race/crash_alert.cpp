#include "scenes/race/crash_alert.h"

#include "hud/button_responder_alert.h"
#include "hud/crashed_alert.h"
#include "scenes/race/alert_panel.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"

namespace tr::race_scene {
namespace {

struct AlertButton {
    const char* name;
    const char* text;
    ButtonResponderAlert::Role role;
};
// Table order is screen order, with Continue at the top. alertPanel's default height fits three
// rows; a longer table needs its `rows` argument.
constexpr AlertButton BUTTONS[] = {
    {"CrashContinue", "Continue", ButtonResponderAlert::CONTINUE},
    {"CrashRestart", "Restart", ButtonResponderAlert::RESTART},
    {"CrashLeave", "Level selection", ButtonResponderAlert::LEAVE},
};

}  // namespace

CrashedAlert& buildCrashAlert(eng::GameObject& hud) {
    // The watcher stays active while its panel is hidden.
    eng::GameObject& holder =
        scenes::uiElement(hud, "CrashedAlert", scenes::MIDDLE, eng::Vec2(0), scenes::LAYOUT_SCREEN);
    auto& alert = holder.addComponent<CrashedAlert>();
    eng::GameObject& panel = alertPanel(holder, "CrashAlert", "Crashed!");
    // Keys and a pad choose too, so a rider without a mouse is not stuck after a crash.
    auto& focus = panel.addComponent<MenuFocus>();
    int row = 0;
    for (const AlertButton& b : BUTTONS) {
        auto& button =
            alertButtonPlate(panel, b.name, b.text, row++).addComponent<ButtonResponderAlert>();
        button.buttonNumber = b.role;
        button.alert = &alert;
        focus.add(button);
    }
    alert.crashAlert = &panel;
    return alert;
}

}  // namespace tr::race_scene
