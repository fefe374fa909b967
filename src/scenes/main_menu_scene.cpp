/*
 * Assembles the home screen and wires its keys. The stage and the menu logic come first, then the
 * main panel, the unlock alert, the flag choice, the quit question and the loading cover. The
 * focus helpers run last because they connect parts built separately: each puts a MenuFocus on its
 * own layer and decides what Escape does there. The callbacks hold Refs and test them before use.
 */
#include "scenes/main_menu_scene.h"

#include "menus/gui_events.h"
#include "menus/main_menu.h"
#include "platform/scene.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/flag_selector.h"
#include "scenes/menus/loading_overlay.h"
#include "scenes/menus/main_panel.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/menus/quit_dialog.h"
#include "scenes/menus/unlock_alert.h"
#include "ui/menu_focus.h"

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
    // This field takes the unlockModes switch in spite of its name; unlockAllLevels went to the
    // MainMenu component above.
    events.unlockLevels = MainMenu::switches.unlockModes;
    return events;
}

// Adds a focus list to the layer, with the buttons in the order given. Each pointer is
// dereferenced, so none may be null.
MenuFocus& focusOver(eng::GameObject& layer, const std::vector<ButtonListener*>& buttons) {
    MenuFocus& focus = layer.addComponent<MenuFocus>();
    for (ButtonListener* b : buttons) focus.add(*b);
    return focus;
}

// Escape on the main menu ends typing first, and otherwise asks before quitting.
void focusMainPanel(const MainPanel& panel, QuitPrompt& quit) {
    MenuFocus& focus = focusOver(*panel.layer, panel.buttons);
    focus.autopilotChoice = panel.lapRace;
    eng::Ref<NameField> name = panel.nameField;
    eng::Ref<QuitPrompt> prompt = &quit;
    focus.onBack = [name, prompt] {
        // While the name is being edited, Escape only ends the typing; it takes a second press to
        // open the quit question.
        if (name && name->editing()) return name->stopEditing();
        if (prompt) prompt->open();
    };
    // The main panel is built before the dialog and leaves its Quit button without an action, so
    // the action is attached here.
    panel.quit->onClick = [prompt] {
        if (prompt) prompt->open();
    };
}

// The alert's keys live on its OK button, which only the congratulation shows.
void focusUnlockAlert(BoundButton& ok, GUIEvents& events) {
    MenuFocus& focus = focusOver(ok.gameObject(), {&ok});
    focus.modal = true;
    focus.autopilotChoice = &ok;
    eng::Ref<GUIEvents> bound = &events;
    focus.onBack = [bound] {
        if (bound) bound->DisableUnlockAlert();
    };
}

void focusFlagSelector(ButtonResponderFlag& mainButton, const std::vector<ButtonListener*>& flags) {
    // The focus goes on the layer that buildFlagSelector stored in the main button, so that
    // builder must have run first.
    MenuFocus& focus = focusOver(*mainButton.flagSelector, flags);
    eng::Ref<ButtonResponderFlag> bound = &mainButton;
    focus.onBack = [bound] {
        if (bound) bound->launchFlagSelector();
    };
}

// No is focused first, so that Escape then Enter does not quit by accident.
void focusQuitDialog(const QuitDialog& dialog) {
    MenuFocus& focus = focusOver(*dialog.prompt->panel, {dialog.yes, dialog.no});
    // No is listed second, so it has to be focused explicitly, and only after focusOver has added
    // it.
    focus.focus(*dialog.no);
    focus.modal = true;
    focus.autopilotChoice = dialog.no;
    eng::Ref<QuitPrompt> prompt = dialog.prompt;
    focus.onBack = [prompt] {
        if (prompt) prompt->close();
    };
}

void buildMainMenu() {
    scenes::freshMenuScene();
    createSoundBase();
    buildMenuStage();
    GUIEvents& events = buildMenuLogic();
    // The panel's result carries the flag button that the flag selector needs next, and the
    // buttons that the focus wiring uses at the end.
    MainPanel panel = buildMainPanel(*events.gameObject().getComponent<MainMenu>(), events);
    BoundButton& alertOk = buildUnlockAlert(events);
    std::vector<ButtonListener*> flags = buildFlagSelector(*panel.flagButton);
    QuitDialog quit = buildQuitDialog();
    events.loading = &buildLoadingOverlay();

    focusMainPanel(panel, *quit.prompt);
    focusUnlockAlert(alertOk, events);
    focusFlagSelector(*panel.flagButton, flags);
    focusQuitDialog(quit);
}

}  // namespace

void registerMainMenuScene() {
    eng::Scenes::registerScene("MainMenu", buildMainMenu);
}

}  // namespace tr
