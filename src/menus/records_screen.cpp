/*
 * Fills the records page of one game type at a time: Start picks the type from the saved one, and
 * showPage rewrites every row and moves the tab mark.
 */
#include "menus/records_screen.h"

#include <string>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "results/record_line.h"

namespace tr {

GameType RecordsScreen::firstPage() {
    const GameType saved = toGameType(eng::SavedStore::getInt(keys::GAME_TYPE));
    return saved == GameType::None ? GameType::Rally : saved;
}

void RecordsScreen::Start() {
    showPage(firstPage());
}

void RecordsScreen::showPage(GameType gameType) {
    // Replaced before `page_` is set, so the rows, the mark and page() agree on the lap race when
    // the type is not valid.
    if (!isValidGameType(gameType)) {
        eng::log("Records: no game type " + std::to_string(toCode(gameType)) +
                 "; the lap race shown");
        gameType = GameType::Rally;
    }
    page_ = gameType;
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level)
        if (const auto& label = figureLabels[static_cast<size_t>(level - FIRST_LEVEL)])
            label->text = recordFigures(gameType, level);
    for (const GameType type : GAME_TYPES)
        if (const auto& mark = tabMarks[static_cast<size_t>(gameTypeIndex(type))])
            mark->setActive(type == gameType);
}

}  // namespace tr
