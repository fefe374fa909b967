/*
 * Waits until the race is over, lets a short delay pass, then loads the main menu on a confirming
 * press.
 */
#include "menus/start_menu.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"

namespace tr {

namespace {
constexpr char MENU_SCENE[] = "MainMenu";

bool confirmed() {
    return eng::Input::getKeyDown(eng::Key::Return) || eng::Input::getKeyDown(eng::Key::Space);
}
}  // namespace

void RaceExit::Update() {
    if (!eng::Scenes::has(MENU_SCENE)) return;
    const GamePlay* race = GamePlay::agent;
    if (!race || race->raceStatus != RACE_STATUS_OVER) return;
    // Counts only once the race is over, so a press left over from riding does not skip the end
    // screens.
    overFor_ += eng::Time::deltaTime;
    if (overFor_ < SECONDS_BEFORE_LEAVING) return;
    if (confirmed() || eng::Input::getKeyDown(eng::Key::Escape) ||
        eng::Input::getButtonDown("Fire1"))
        eng::Scenes::load(MENU_SCENE);
}

}  // namespace tr
