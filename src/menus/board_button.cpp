/*
 * Passes a press to the level board as a page step, or loads the main menu. The button is enabled
 * only while a board exists and its animationFlag is 0, which OnUpdate keeps checking.
 */
#include "menus/board_button.h"

#include "menus/level_board.h"
#include "platform/scene.h"
#include "race/sound_base.h"

namespace tr {

void BoardButton::OnUpdate() {
    const LevelsManager* board = LevelsManager::agent;
    isEnabled = board && board->animationFlag == 0;
}

void BoardButton::OnButtonClicked() {
    LevelsManager* board = LevelsManager::agent;
    // The release that ends a drag of the board must not count as a press, so not even the sound
    // plays.
    if (board && board->justDragged()) return;
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->click);
    switch (role) {
        case Role::PreviousPage:
            if (board) board->scrollBy(-1);
            return;
        case Role::NextPage:
            if (board) board->scrollBy(1);
            return;
        case Role::Back:
            eng::Scenes::load("MainMenu");
            return;
    }
}

}  // namespace tr
