/*
 * Builds the Help screen: a still menu stage, a panel with one goal text per game type, the
 * controls text and a Back button. buildHelp creates the GUIEvents first, because the button made
 * in buildHelpLayer calls it, and gives it the loading overlay afterwards. The Back button and the
 * back key lead to the same GoToMainMenu call.
 */
#include "scenes/help_scene.h"

#include <string>

#include "menus/gui_events.h"
#include "menus/help_screen.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/loading_overlay.h"
#include "scenes/menus/menu_look.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"

namespace tr {
namespace {

using namespace menu_scene;

constexpr int HELP_LAYER_ORDER = 10;
constexpr eng::Vec2 PANEL_SIZE{SAFE_SIDE - 10, SAFE_SIDE - 10};
constexpr float TEXT_WIDTH = 660;
constexpr float FIRST_GOAL_Y = 230;
// Six units more than a row's height, which is the gap between rows: they sit at 230, 154, 78 and
// so on.
constexpr float GOAL_STEP = 76;
constexpr float GOAL_HEIGHT = 70;
constexpr int GOAL_FONT = 20;
// The box spans -50 to -250, so it ends 12 units above the Back button, whose top is at -262.
constexpr eng::Vec2 CONTROLS_AT{0, -150};
constexpr eng::Vec2 CONTROLS_SIZE{TEXT_WIDTH, 200};
constexpr int CONTROLS_FONT = 18;
constexpr eng::Vec2 BACK_AT{0, -290};
constexpr eng::Vec2 BACK_SIZE{200, 56};

// Plain pointers for wiring up: the components belong to their game objects, not to this struct.
struct HelpLayer {
    HelpScreen* screen = nullptr;
    BoundButton* back = nullptr;
};

HelpLayer buildHelpLayer(GUIEvents& events) {
    eng::GameObject& layer = menuLayer("HelpCanvas", HELP_LAYER_ORDER);
    eng::GameObject& panel = menuPanel(layer, "HelpPanel", "How to play", PANEL_SIZE, eng::Vec2(0));
    for (const GameType type : GAME_TYPES) {
        // The row follows gameTypeIndex and not the loop's order, while the object's name carries
        // the type's code.
        const float y = FIRST_GOAL_Y - GOAL_STEP * static_cast<float>(gameTypeIndex(type));
        eng::Label& goal = scenes::uiLabel(panel, "Goal" + std::to_string(toCode(type)),
                                           HelpScreen::goalOf(type), GOAL_FONT, scenes::MIDDLE,
                                           eng::Vec2(0, y), eng::Vec2(TEXT_WIDTH, GOAL_HEIGHT));
        goal.bold = false;
        goal.alignment = eng::TextAlign::MiddleLeft;
    }
    HelpLayer out;
    out.screen = &panel.addComponent<HelpScreen>();
    // Starts without text and is handed to HelpScreen through controlsLabel.
    eng::Label& controls = scenes::uiLabel(panel, "Controls", "", CONTROLS_FONT, scenes::MIDDLE,
                                           CONTROLS_AT, CONTROLS_SIZE);
    controls.bold = false;
    controls.alignment = eng::TextAlign::MiddleLeft;
    out.screen->controlsLabel = &controls;
    // The callback outlives this function, so it holds its own Ref and tests it at the press; an
    // empty one makes the press do nothing.
    eng::Ref<GUIEvents> bound = &events;
    out.back = &menuButton(panel, "HelpBack", "Back", BACK_AT, BACK_SIZE, [bound] {
        if (bound) bound->GoToMainMenu();
    });
    return out;
}

void buildHelp() {
    scenes::freshMenuScene();
    createSoundBase();
    buildMenuStage(StageMotion::Still);
    GUIEvents& events = eng::createObject("GUIEvents").addComponent<GUIEvents>();
    HelpLayer help = buildHelpLayer(events);
    events.loading = &buildLoadingOverlay();
    // The button's parent is the panel it was built in, so the focus sits on the panel.
    MenuFocus& focus = help.back->gameObject().parent()->addComponent<MenuFocus>();
    focus.add(*help.back);
    focus.autopilotChoice = help.back;
    eng::Ref<GUIEvents> bound = &events;
    // Does the same as the Back button, with the same test of the Ref.
    focus.onBack = [bound] {
        if (bound) bound->GoToMainMenu();
    };
}

}  // namespace

void registerHelpScene() {
    eng::Scenes::registerScene("Help", buildHelp);
}

}  // namespace tr
