/*
 * Shows the race's fuel on the image of its own object, rounded down to tenths.
 */
#include "hud/fuel_bar.h"

#include "hud/health_bar.h"
#include "race/game_play.h"

namespace tr {

float FuelBar::fillFor(float fuel) {
    // 57.8 becomes 57, then 5, and fills 0.5; 105 becomes 10 and fills 1.
    const int tenths = static_cast<int>(fuel) / STEPS;
    return static_cast<float>(tenths) / STEPS;
}

void FuelBar::Start() {
    hideGaugeInTargetGames(gameObject());
    img = getComponent<eng::Image>();
}

void FuelBar::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!race || !img) return;
    img->fillAmount = fillFor(race->fuel);
}

}  // namespace tr
