/*
 * One class plays two parts, told apart by buttonNumber: the main button registers itself as agent
 * and looks after the picture and the panel, and a choice button saves its number and asks the
 * agent to redraw. The chosen number travels through the saved setting, so it has to be written
 * before setFlag, which reads it back.
 */
#include "menus/button_responder_flag.h"

#include "menus/gui_events.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"

namespace tr {

int ButtonResponderFlag::savedFlag() {
    const int saved = eng::SavedStore::getInt(keys::SELECTED_FLAG);
    if (saved >= 1 && saved <= FLAG_COUNT) return saved;
    if (saved != 0)
        eng::log("ButtonResponderFlag: saved flag " + std::to_string(saved) + " is not 1 … " +
                 std::to_string(FLAG_COUNT) + "; using flag " +
                 std::to_string(DEFAULT_SELECTED_FLAG));
    // Written back so that later reads find a valid number and do not log again.
    eng::SavedStore::setInt(keys::SELECTED_FLAG, DEFAULT_SELECTED_FLAG);
    return DEFAULT_SELECTED_FLAG;
}

void ButtonResponderFlag::OnAwake() {
    if (buttonNumber != MAIN_BUTTON) return;
    agent = this;
    savedFlag();
}

void ButtonResponderFlag::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void ButtonResponderFlag::OnStart() {
    if (buttonNumber != MAIN_BUTTON) return;
    if (flagSelector) flagSelector->setActive(false);
    setFlag();
}

void ButtonResponderFlag::setFlag() {
    if (flagSelector) flagSelector->setActive(false);
    const int flag = savedFlag();
    // Flag 3 is image 2; with fewer images than flags, the picture already shown stays.
    if (rawImageComponent && flag <= static_cast<int>(flagImages.size()))
        rawImageComponent->texture = flagImages[static_cast<size_t>(flag - 1)];
    // Release and exit feedback keep showing the chosen flag.
    if (rawImageComponent) buttonClicked = buttonUp = buttonExit = rawImageComponent->texture;
}

void ButtonResponderFlag::launchFlagSelector() {
    if (!flagSelector) return;
    if (flagSelector->activeSelf()) {
        flagSelector->setActive(false);
        return;
    }
    // Full size is set before the panel appears, whatever scale it was left at.
    flagSelector->transform.localScale = eng::Vec3(1);
    flagSelector->setActive(true);
}

void ButtonResponderFlag::OnButtonClicked() {
    if (GUIEvents::isAlertActived == 1) return;
    if (buttonNumber == MAIN_BUTTON) return launchFlagSelector();
    if (buttonNumber > FLAG_COUNT) {
        eng::log("ButtonResponderFlag: no flag " + std::to_string(buttonNumber));
        return;
    }
    eng::SavedStore::setInt(keys::SELECTED_FLAG, buttonNumber);
    if (agent) agent->setFlag();
}

}  // namespace tr
