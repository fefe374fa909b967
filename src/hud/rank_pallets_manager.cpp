#include "hud/rank_pallets_manager.h"

#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

namespace {

// Player ranks up to this show rows 1 … 6; from BACK_ROWS_FROM on, rows 1 … 3 and 14 … 16.
constexpr int TOP_ROWS_UP_TO = 4;
constexpr int BACK_ROWS_FROM = 15;
// Index 13 is position 14, so the last three rows end at index 15, the end of the list.
constexpr int FIRST_BACK_INDEX = 13;
constexpr int FIXED_ROWS = 3;

}  // namespace

eng::Color RankPalletsManager::playerRowColor() {
    return eng::Color(100.0f / 255, 1, 70.0f / 255, 1);
}

void RankPalletsManager::Awake() {
    Standings::Awake();
    // The list serves every game type; the panel itself is the lap race's.
    if (toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)) != GameType::Rally)
        gameObject().setActive(false);
}

void RankPalletsManager::Update() {
    updateInterval = UPDATE_INTERVAL;
    // Real time: the panel keeps refreshing through pauses.
    const double t = eng::Time::realtimeSinceStartup;
    if (lastInterval + updateInterval >= t) return;
    lastInterval = t;
    refresh();
}

void RankPalletsManager::refresh() {
    const Player* player = GamePlay::player;
    const int r = player ? player->rank : 1;
    writePositions(r);
    if (r <= TOP_ROWS_UP_TO) {
        for (int row = 0; row < ROWS; ++row) changeRow(row, row);
        return;
    }
    for (int row = 0; row < FIXED_ROWS; ++row) writeAtOnce(row, row);
    // Rank 7 gives first 5, so the rows show indexes 5 to 7, positions 6 to 8 with the player in
    // the middle; rank 16 gives 13, positions 14 to 16.
    const int first = r < BACK_ROWS_FROM ? r - 2 : FIRST_BACK_INDEX;
    for (int row = FIXED_ROWS; row < ROWS; ++row) changeRow(row, first + row - FIXED_ROWS);
}

void RankPalletsManager::writePositions(int r) {
    int shown[ROWS] = {1, 2, 3, 4, 5, 6};
    if (r > TOP_ROWS_UP_TO) {
        // Capped at 15 so that the last number stays within 16: rank 16 still gives 14, 15 and 16.
        const int middle = r < BACK_ROWS_FROM ? r : BACK_ROWS_FROM;
        shown[3] = middle - 1;
        shown[4] = middle;
        shown[5] = middle + 1;
    }
    for (int row = 0; row < ROWS; ++row)
        if (auto& label = positionLabels[static_cast<size_t>(row)])
            label->text = std::to_string(shown[row]);
}

void RankPalletsManager::changeRow(int row, int index) {
    const eng::Ref<eng::Label> label = nameLabels[static_cast<size_t>(row)];
    const std::string name = getNameAt(index);
    if (!label || label->text == name) return;
    // The new name and its tint replace the old at once, in step with the position numbers,
    // and fade in: a row never shows a name that has moved on, nor a squashed or doubled one.
    label->text = name;
    tintRow(row, name);
    eng::GameObject& obj = label->gameObject();
    eng::Tweens::stop(obj);
    label->color.a = 0;
    eng::Tweens::value(&obj, 0, 1, FADE_IN_SECONDS, [label](float a) {
        if (label) label->color.a = a;
    });
}

void RankPalletsManager::writeAtOnce(int row, int index) {
    if (auto& label = nameLabels[static_cast<size_t>(row)]) label->text = getNameAt(index);
}

void RankPalletsManager::tintRow(int row, const std::string& name) {
    const auto& position = positionLabels[static_cast<size_t>(row)];
    eng::GameObject* plate = position ? position->gameObject().parent() : nullptr;
    auto* background = plate ? plate->getComponent<eng::Image>() : nullptr;
    if (!background) return;
    const Player* player = GamePlay::player;
    background->color = player && name == player->name ? playerRowColor() : eng::Color::white();
}

}  // namespace tr
