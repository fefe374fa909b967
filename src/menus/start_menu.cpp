#include "menus/start_menu.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/sound_base.h"

namespace tr {

namespace {
constexpr char RACE_SCENE[] = "GamePlay";
constexpr char MENU_SCENE[] = "MainMenu";
// Clicks in the outer fifths of the screen step the choice; the middle rides.
constexpr float POINTER_EDGE = 0.2f;

bool confirmed() {
    return eng::Input::getKeyDown(eng::Key::Return) || eng::Input::getKeyDown(eng::Key::Space);
}

void playClick() {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->click);
}
}  // namespace

const char* StartMenu::gameTypeName(int type) {
    switch (type) {
        case GAME_TYPE_RALLY:
            return "Lap Race";
        case GAME_TYPE_KNOCK_OUT:
            return "Knock-Out";
        case GAME_TYPE_HP:
            return "Police Chase";
        case GAME_TYPE_SMASH_AND_CRASH:
            return "Smash Mode";
        default:
            return "";
    }
}

void StartMenu::Start() {
    const int savedType = eng::SavedStore::getInt(keys::GAME_TYPE);
    gameType = isValidGameType(savedType) ? savedType : GAME_TYPE_RALLY;
    const int last = eng::SavedStore::getInt(keys::LAST_LEVEL_PLAYED, DEFAULT_LAST_LEVEL_PLAYED);
    level = isValidLevel(last) ? last : FIRST_LEVEL;
    refresh();
    playMenuMusic();
    if (noticeLabel) noticeLabel->text = eng::SavedStore::lastRecoveryNotice();
}

void StartMenu::playMenuMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (!bank || !bank->source || !bank->menuMusic) return;
    eng::AudioSource& music = *bank->source;
    if (music.clip == bank->menuMusic && music.isPlaying()) return;
    music.clip = bank->menuMusic;
    music.loop = true;
    music.play();
}

void StartMenu::Update() {
    if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::Engine::current().requestQuit();
        return;
    }
    if (eng::Input::getKeyDown(eng::Key::Up)) step(-1, 0);
    if (eng::Input::getKeyDown(eng::Key::Down)) step(1, 0);
    if (eng::Input::getKeyDown(eng::Key::Left)) step(0, -1);
    if (eng::Input::getKeyDown(eng::Key::Right)) step(0, 1);
    if (eng::Input::getButtonDown("Fire1")) pointerChoice();
    if (confirmed()) ride();
}

void StartMenu::pointerChoice() {
    const eng::Vec2 p = eng::Input::mousePosition();
    const float w = static_cast<float>(std::max(1, eng::Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, eng::Input::screenHeight()));
    const bool upperHalf = p.y > h * 0.5f;
    if (p.x < w * POINTER_EDGE) return upperHalf ? step(-1, 0) : step(0, -1);
    if (p.x > w * (1 - POINTER_EDGE)) return upperHalf ? step(1, 0) : step(0, 1);
    ride();
}

void StartMenu::step(int gameTypeDelta, int levelDelta) {
    const int types = GAME_TYPE_SMASH_AND_CRASH;
    gameType = (gameType - 1 + gameTypeDelta + types) % types + 1;
    level = (level - 1 + levelDelta + LEVEL_COUNT) % LEVEL_COUNT + 1;
    playClick();
    refresh();
}

void StartMenu::refresh() {
    if (gameTypeLabel) gameTypeLabel->text = std::string("<  ") + gameTypeName(gameType) + "  >";
    if (levelLabel) levelLabel->text = "<  Level " + std::to_string(level) + "  >";
}

void StartMenu::ride() {
    playClick();
    eng::SavedStore::setInt(keys::GAME_TYPE, gameType);
    eng::SavedStore::setInt(keys::SELECTED_LEVEL, level);
    eng::Scenes::load(RACE_SCENE);
}

void Turntable::Update() {
    transform().rotate({0, 1, 0}, degreesPerSecond * eng::Time::deltaTime);
}

void RaceExit::Update() {
    if (!eng::Scenes::has(MENU_SCENE)) return;
    const GamePlay* race = GamePlay::agent;
    if (!race || race->raceStatus != RACE_STATUS_OVER) return;
    overFor_ += eng::Time::deltaTime;
    if (overFor_ < SECONDS_BEFORE_LEAVING) return;
    if (confirmed() || eng::Input::getKeyDown(eng::Key::Escape) ||
        eng::Input::getButtonDown("Fire1"))
        eng::Scenes::load(MENU_SCENE);
}

}  // namespace tr
