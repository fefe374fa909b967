/*
 * Fills one fixed set of rows with the records of the chosen game type, so changing page rewrites
 * the labels and moves the tab mark.
 */
#include "menus/records_screen.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "results/record_line.h"

namespace tr {

int RecordsScreen::firstPage() {
    // The saved value may be missing or out of range, so it is checked before use.
    const int saved = eng::SavedStore::getInt(keys::GAME_TYPE);
    return isValidGameType(saved) ? saved : GAME_TYPE_RALLY;
}

void RecordsScreen::Start() {
    showPage(firstPage());
}

void RecordsScreen::showPage(int gameType) {
    if (!isValidGameType(gameType)) {
        eng::log("Records: no game type " + std::to_string(gameType) + "; the lap race shown");
        gameType = GAME_TYPE_RALLY;
    }
    page_ = gameType;
    // Levels count from FIRST_LEVEL but the array from 0, hence the subtraction.
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level)
        if (const auto& label = figureLabels[static_cast<size_t>(level - FIRST_LEVEL)])
            label->text = recordFigures(gameType, level);
    for (int type = GAME_TYPE_RALLY; type <= GAME_TYPE_SMASH_AND_CRASH; ++type)
        if (const auto& mark = tabMarks[static_cast<size_t>(type - GAME_TYPE_RALLY)])
            mark->setActive(type == gameType);
}

}  // namespace tr
