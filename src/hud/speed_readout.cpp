#include "hud/speed_readout.h"

#include <cmath>
#include <string>

#include "platform/ui.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

int SpeedReadout::shown(float speedZ) {
    // Rolling back reads as standing still; the figure is a speedometer, not a velocity.
    if (!(speedZ > 0)) return 0;
    return static_cast<int>(std::lround(speedZ * KMH_PER_SPEED));
}

void SpeedReadout::Update() {
    auto* label = getComponent<eng::Label>();
    const Player* bike = GamePlay::player;
    if (!label || !bike) return;
    label->text = std::to_string(shown(bike->speed.z));
}

}  // namespace tr
