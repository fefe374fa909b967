#include "race/sign_board.h"

#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

void SignBoard::Update() {
    GamePlay* race = GamePlay::agent;
    if (race && race->isPaused == 1) return;
    // Boards hang under the unmoved "SignBoards" root, so local z is road z.
    eng::Vec3& p = transform().localPosition;
    if (p.z <= REMOVE_BEHIND) {
        eng::destroy(&gameObject());
        return;
    }
    if (GamePlay::player) p.z -= GamePlay::player->speed.z;
}

}  // namespace tr
