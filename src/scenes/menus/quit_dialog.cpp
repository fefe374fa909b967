/*
 * Builds the quit question on its own modal layer, with the QuitPrompt component on that layer
 * answering both buttons. The returned pointers let the scene add Escape handling and pick the
 * first focused button.
 */
#include "scenes/menus/quit_dialog.h"

#include "scenes/menus/menu_look.h"

namespace tr::menu_scene {

namespace {
constexpr int QUIT_LAYER_ORDER = 13;
constexpr eng::Vec2 PANEL_SIZE{420, 200};
constexpr eng::Vec2 BUTTON_SIZE{150, 56};
constexpr eng::Vec2 YES_AT{-90, -40};
constexpr eng::Vec2 NO_AT{90, -40};
}  // namespace

QuitDialog buildQuitDialog() {
    eng::GameObject& layer = modalLayer("QuitCanvas", QUIT_LAYER_ORDER);
    QuitDialog out;
    // The prompt is created before the buttons because their callbacks capture a reference to it.
    out.prompt = &layer.addComponent<QuitPrompt>();
    eng::GameObject& panel =
        menuPanel(layer, "QuitPanel", "Quit the game?", PANEL_SIZE, eng::Vec2(0));
    eng::Ref<QuitPrompt> prompt = out.prompt;
    out.yes = &menuButton(panel, "QuitYes", "Yes", YES_AT, BUTTON_SIZE, [prompt] {
        if (prompt) prompt->quit();
    });
    out.no = &menuButton(
        panel, "QuitNo", "No", NO_AT, BUTTON_SIZE,
        [prompt] {
            if (prompt) prompt->close();
        },
        QUIET_PLATE);
    // The dimmed layer shows and hides with the question.
    out.prompt->panel = &layer;
    return out;
}

}  // namespace tr::menu_scene
