/*
 * Fills the preview in two steps: Awake draws the field and writes the sixteen rows, Start shows
 * the level's picture, name and record. rivalRow and playerRow only gather a name and a flag
 * index, and showRow alone puts them into the widgets. The two buttons share one pattern: show the
 * loading layer, ask for the scene, play the click.
 */
#include "results/level_review.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/monitor.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"
#include "results/record_line.h"
#include "ui/text_fit.h"

namespace tr {

namespace {
constexpr char RACE_SCENE[] = "GamePlay";
constexpr char LEVELS_SCENE[] = "LevelSelection";

void playClick() {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->click);
}

// Roster index to flag picture: never negative, whatever the index.
int flagOf(int index) {
    // The remainder keeps the sign of a negative index, so the count is added and the remainder
    // taken again: with 16 flags, −3 gives 13.
    return ((index % FLAG_COUNT) + FLAG_COUNT) % FLAG_COUNT;
}
}  // namespace

LevelReview::Row LevelReview::rivalRow(int index) {
    if (index < 0 || index >= Monitor::ROSTER_SIZE) return {};
    return {Monitor::playerNames[static_cast<size_t>(index)], flagOf(index)};
}

LevelReview::Row LevelReview::playerRow() {
    std::string name = eng::SavedStore::getString(keys::PLAYER_NAME);
    if (name.empty()) name = DEFAULT_PLAYER_NAME;
    int flag = eng::SavedStore::getInt(keys::SELECTED_FLAG, DEFAULT_SELECTED_FLAG);
    if (flag < 1 || flag > FLAG_COUNT) {
        eng::log("LevelReview: SelectedFlag " + std::to_string(flag) +
                 " is outside 1..16; showing flag " + std::to_string(DEFAULT_SELECTED_FLAG));
        flag = DEFAULT_SELECTED_FLAG;
    }
    // Saved flags count from 1, pictures from 0.
    return {name, flag - 1};
}

void LevelReview::Awake() {
    // The shuffle comes before the field is read, so the rows show this visit's draw.
    Monitor::shufflePlayerIndexes();
    const std::vector<int> field = Monitor::getSelectedPlayersIndexes();
    // Rivals fill only the rows before the player's: a longer field is cut, and a shorter one
    // leaves the remaining rows untouched.
    for (int i = 0; i < PLAYER_ROW && i < static_cast<int>(field.size()); ++i)
        showRow(i, rivalRow(field[static_cast<size_t>(i)]));
    showRow(PLAYER_ROW, playerRow());
    if (auto& strip = imgStrips[PLAYER_ROW]) strip->color = PLAYER_STRIP;
}

void LevelReview::showRow(int i, const Row& row) {
    const auto slot = static_cast<size_t>(i);
    if (eng::Label* label = playerNameLabels[slot].get()) {
        // Read before the first label is changed, then used as the full size for the rows that
        // follow, so a shrunken name never becomes the measure for others.
        if (nameFontSize == 0) nameFontSize = label->fontSize;
        label->text = row.name;
        const float width = eng::rectOf(label->gameObject()).sizeDelta.x;
        label->fontSize = fittedFontSize(row.name, width, nameFontSize);
    }
    // Without a picture the name above is still shown. NO_FLAG is negative and must not reach the
    // array, so it clears the texture and switches the picture off.
    if (!rwFlags[slot]) return;
    const bool flagged = row.flag != NO_FLAG;
    rwFlags[slot]->texture = flagged ? flagImages[static_cast<size_t>(row.flag)] : nullptr;
    rwFlags[slot]->enabled = flagged;
}

void LevelReview::Start() {
    agent = this;
    if (loading) loading->setActive(false);
    // The level the race will ride: a bad saved one is read as the race reads it.
    const int saved = eng::SavedStore::getInt(keys::SELECTED_LEVEL);
    const int level = GamePlay::raceLevel();
    if (level != saved)
        eng::log("LevelReview: SelectedLevel " + std::to_string(saved) +
                 " is outside 1..30; shown as level " + std::to_string(level));
    const auto picture = static_cast<size_t>(level - 1);
    if (rwLevelDisplay && picture < levelImages.size())
        rwLevelDisplay->texture = levelImages[picture];
    if (levelNameLabel) levelNameLabel->text = "Level " + std::to_string(level);
    if (recordLabel)
        recordLabel->text = recordLine(toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)), level);
}

void LevelReview::OnDestroy() {
    // Clears only its own registration; if another instance has taken over, that one stays.
    if (agent == this) agent = nullptr;
}

void LevelReview::StartGame() {
    displayLoading();
    eng::Scenes::load(RACE_SCENE);
    // The sound bank outlives scene loads, so the click does not depend on this scene staying
    // alive.
    playClick();
}

void LevelReview::GoToLevels() {
    displayLoading();
    eng::Scenes::load(LEVELS_SCENE);
    playClick();
}

void LevelReview::displayLoading() {
    if (loading) loading->setActive(true);
}

}  // namespace tr
