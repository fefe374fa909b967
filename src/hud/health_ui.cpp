/*
 * Start fixes the divisor and the image's own colour; Update then fills the image and switches
 * between that colour and _color.
 */
#include "hud/health_ui.h"

#include "platform/log.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

void HealthUI::Start() {
    const GamePlay* race = GamePlay::agent;
    actualHealth = race ? race->health : 0;
    // The full bar divides every reading: a race that starts without health fills to 3.
    if (actualHealth <= 0) {
        eng::log("HealthUI: health at start is not above 0, the gauge reads against full health");
        actualHealth = Player::FULL_HEALTH;
    }
    _image = getComponent<eng::Image>();
    if (_image) _initialColor = _image->color;
}

void HealthUI::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!race || !_image) return;
    const float fill = race->health / actualHealth;
    _image->fillAmount = fill;
    // With a start at 3, health 1 fills 0.33 and turns the bar to _color, while 2 fills 0.67 and
    // brings the first colour back.
    if (fill < LOW_SHARE && _image->color != _color) {
        _image->color = _color;
        return;
    }
    if (fill > LOW_SHARE && _image->color != _initialColor) _image->color = _initialColor;
}

}  // namespace tr
