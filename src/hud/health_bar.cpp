/*
 * Shows the race's health as the fill of an image, read anew each frame.
 */
#include "hud/health_bar.h"

#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

// The parent is hidden because the bar is only part of the gauge; true comes back even without a
// parent.
bool hideGaugeInTargetGames(eng::GameObject& obj) {
    const GamePlay* race = GamePlay::agent;
    if (!race || !(race->gameType == GameType::HP || race->gameType == GameType::SmashAndCrash))
        return false;
    if (eng::GameObject* gauge = obj.parent()) gauge->setActive(false);
    return true;
}

void HealthBar::Start() {
    hideGaugeInTargetGames(gameObject());
    img = getComponent<eng::Image>();
}

void HealthBar::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!race || !img) return;
    // Full health gives a fill of 1.
    img->fillAmount = race->health / Player::FULL_HEALTH;
}

}  // namespace tr
