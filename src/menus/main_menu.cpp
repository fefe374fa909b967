#include "menus/main_menu.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/saved_store.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/level_flow.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"

namespace tr {

namespace {
// Rank prefixes the first run locks (the knock-out ranks start unwritten).
// The game types whose levels the first run locks (the knock-out's stay as they are).
constexpr GameType FIRST_RUN_GAME_TYPES[] = {GameType::Rally, GameType::HP,
                                             GameType::SmashAndCrash};
}  // namespace

void MainMenu::Awake() {
    eng::Time::targetFrameRate = TARGET_FRAME_RATE;
    if (deletePrefs) {
        eng::log("MainMenu: deleting every saved key (developer switch)");
        eng::SavedStore::deleteAll();
    }
    if (eng::SavedStore::getInt(keys::FIRST_TIME_FLAG) == 0) prepareFirstRun();
    if (unlockAllCars) unlockEveryCar();
    if (unlockAllLevels) unlockEveryLevel();
}

// Written in the encoding of the chosen flow, so the board flow starts locked too.
void MainMenu::prepareFirstRun() {
    const RankEncoding encoding = rankEncodingForFlow();
    // One write for all of them: a write each kept the first start screen waiting on the
    // disk about a hundred times.
    std::vector<std::pair<std::string, std::int32_t>> values;
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
        for (const GameType type : FIRST_RUN_GAME_TYPES)
            values.emplace_back(rankKey(type, encoding, n),
                                n == FIRST_LEVEL ? unlockedRank(encoding) : lockedRank(encoding));
    values.emplace_back(keys::FIRST_TIME_FLAG, 1);
    eng::SavedStore::setInts(values);
}

void MainMenu::unlockEveryCar() {
    for (int v = 1; v <= VEHICLE_COUNT; ++v)
        eng::SavedStore::setInt(levelKey(keys::VEHICLE_STATUS, v), 1);
}

void MainMenu::unlockEveryLevel() {
    const RankEncoding encoding = rankEncodingForFlow();
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n)
        for (const GameType type : GAME_TYPES) {
            const std::string key = rankKey(type, encoding, n);
            // A medal already won stays.
            const int held = eng::SavedStore::getInt(key, lockedRank(encoding));
            if (held < PODIUM_FIRST || held > PODIUM_LAST)
                eng::SavedStore::setInt(key, unlockedRank(encoding));
        }
    eng::SavedStore::setInt(keys::FIRST_TIME_FLAG, 1);
}

std::string MainMenu::menuHint(bool phone) {
    if (phone) return "Tap a button to choose; the back button goes back";
    return "Mouse, touch, or arrows / Tab to move, Enter to choose, Esc to go back";
}

void MainMenu::Start() {
    if (hintLabel) hintLabel->text = menuHint(eng::Input::isMobilePlatform());
    animateTitle();
    playMenuMusic();
    if (noticeLabel) noticeLabel->text = eng::SavedStore::lastRecoveryNotice();
}

// The title springs in from the left edge of its canvas to where the scene placed it.
void MainMenu::animateTitle() {
    if (!title) return;
    eng::RectTransform& rt = *title;
    const float rest = rt.anchoredPosition.x;
    const eng::Rect area = rt.screenRect();
    const eng::Canvas* canvas = rt.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    const float fromLeftEdge = rest - (area.x + area.w / 2) / (scale > 0 ? scale : 1);
    rt.anchoredPosition.x = fromLeftEdge;
    eng::Ref<eng::RectTransform> moving = title;
    eng::Tweens::value(&rt.gameObject(), fromLeftEdge, rest, TITLE_SECONDS, [moving](float x) {
        if (moving) moving->anchoredPosition.x = x;
    }).setEase(eng::Ease::OutElastic);
}

// Music that already plays (back from another menu) goes on without a restart.
void MainMenu::playMenuMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (!bank || !bank->source || !bank->menuMusic) return;
    eng::AudioSource& music = *bank->source;
    if (music.clip == bank->menuMusic && music.isPlaying()) return;
    music.clip = bank->menuMusic;
    music.loop = true;
    music.play();
}

}  // namespace tr
