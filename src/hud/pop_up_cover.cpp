/*
 * Each frame the race's paused flag is turned into an enabled or disabled Unseen marker on every
 * listed pop-up and every direct child bearing the set name; with no race, all are shown.
 */
#include "hud/pop_up_cover.h"

#include "platform/ui.h"
#include "race/game_play.h"

namespace tr {

void PopUpCover::cover(eng::GameObject& obj, bool covered) {
    auto* unseen = obj.getComponent<eng::Unseen>();
    // No marker is added until an object first needs covering.
    if (!unseen && !covered) return;
    if (!unseen) unseen = &obj.addComponent<eng::Unseen>();
    unseen->enabled = covered;
}

void PopUpCover::LateUpdate() {
    const GamePlay* race = GamePlay::agent;
    const bool covered = race && race->isPaused != 0;
    for (const eng::Ref<eng::GameObject>& popUp : popUps)
        if (popUp) cover(*popUp, covered);
    if (madeName.empty()) return;
    for (eng::GameObject* child : gameObject().children())
        if (child->name == madeName) cover(*child, covered);
}

}  // namespace tr
