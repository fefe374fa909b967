#include "scenes/main_menu_scene.h"

#include "menus/gui_events.h"
#include "menus/main_menu.h"
#include "platform/scene.h"
#include "race/sound_base.h"
#include "scenes/menus/flag_selector.h"
#include "scenes/menus/loading_overlay.h"
#include "scenes/menus/main_panel.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/menus/quit_dialog.h"
#include "scenes/menus/unlock_alert.h"

namespace tr {
namespace {

using namespace menu_scene;

// The set-up comes first, so its creation step prepares the store before anything reads it.
GUIEvents& buildMenuLogic() {
    eng::GameObject& root = eng::createObject("MainMenu");
    MainMenu& menu = root.addComponent<MainMenu>();
    menu.deletePrefs = MainMenu::switches.deletePrefs;
    menu.unlockAllCars = MainMenu::switches.unlockAllCars;
    menu.unlockAllLevels = MainMenu::switches.unlockAllLevels;
    GUIEvents& events = root.addComponent<GUIEvents>();
    events.unlockLevels = MainMenu::switches.unlockModes;
    return events;
}

void buildMainMenu() {
    createSoundBase();
    buildMenuStage();
    GUIEvents& events = buildMenuLogic();
    MainPanel panel = buildMainPanel(*events.gameObject().getComponent<MainMenu>(), events);
    buildUnlockAlert(events);
    buildFlagSelector(*panel.flagButton);
    QuitDialog quit = buildQuitDialog();
    eng::Ref<QuitPrompt> prompt = quit.prompt;
    panel.quit->onClick = [prompt] {
        if (prompt) prompt->open();
    };
    events.loading = &buildLoadingOverlay();
}

}  // namespace

void registerMainMenuScene() {
    eng::Scenes::registerScene("MainMenu", buildMainMenu);
}

}  // namespace tr
