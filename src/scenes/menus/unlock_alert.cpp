/*
 * Builds the alert that GUIEvents shows and fills in, and gives it the alert's rectangle as its
 * handle. The layer stays active the whole time, while the alert panel and the dimming backdrop
 * are switched separately.
 */
#include "scenes/menus/unlock_alert.h"

#include "scenes/menus/menu_look.h"
#include "scenes/scene_kit.h"

namespace tr::menu_scene {

namespace {
constexpr int ALERT_LAYER_ORDER = 11;
const eng::Color BACKDROP{0, 0, 0, 0.55f};
const eng::Color ALERT = eng::Color(0.1f, 0.12f, 0.2f, 0.96f);
constexpr eng::Vec2 ALERT_SIZE{460, 160};
constexpr eng::Vec2 MESSAGE_AT{0, 24};
constexpr eng::Vec2 MESSAGE_SIZE{440, 90};
constexpr int MESSAGE_FONT = 22;
constexpr eng::Vec2 OK_AT{0, -48};
constexpr eng::Vec2 OK_SIZE{140, 48};
}  // namespace

BoundButton& buildUnlockAlert(GUIEvents& events) {
    eng::GameObject& layer = menuLayer("AlertCanvas", ALERT_LAYER_ORDER);
    auto& backdrop = layer.addComponent<eng::Image>();
    backdrop.color = BACKDROP;
    // The layer itself is not hidden, so a backdrop enabled from the start would dim the menu with
    // no alert on it.
    backdrop.enabled = false;
    eng::Image& alert =
        scenes::uiImage(layer, "LevelLockAlert", ALERT, scenes::MIDDLE, eng::Vec2(0), ALERT_SIZE);
    alert.rounded = true;
    scenes::uiLabel(alert.gameObject(), "AlertMessage", "", MESSAGE_FONT, scenes::MIDDLE,
                    MESSAGE_AT, MESSAGE_SIZE);
    eng::Ref<GUIEvents> bound = &events;
    BoundButton& ok = menuButton(alert.gameObject(), "AlertOk", "OK", OK_AT, OK_SIZE, [bound] {
        if (bound) bound->DisableUnlockAlert();
    });
    // Hides the message and the OK button along with the panel, since both are its children.
    alert.gameObject().setActive(false);
    events.levelLockAlert = &eng::rectOf(alert.gameObject());
    return ok;
}

}  // namespace tr::menu_scene
