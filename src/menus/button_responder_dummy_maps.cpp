/*
 * Saves the button's number as the selected level and then loads the race scene; numbers outside
 * the direct range do nothing.
 */
#include "menus/button_responder_dummy_maps.h"

#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"

namespace tr {

void ButtonResponderDummyMaps::OnButtonClicked() {
    if (buttonNumber < FIRST_LEVEL || buttonNumber > LAST_DIRECT_LEVEL) return;
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, buttonNumber);
    eng::Scenes::load("GamePlay");
}

}  // namespace tr
