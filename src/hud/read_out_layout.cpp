/*
 * Sets the strip's offset by window shape every frame, then publishes its screen box in the shared
 * scene state.
 */
#include "hud/read_out_layout.h"

#include "platform/input.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"

namespace tr {

float ReadOutLayout::topFor(int width, int height) const {
    // A square window counts as landscape.
    return width < height ? portraitTop : landscapeTop;
}

void ReadOutLayout::Start() {
    Update();
}

void ReadOutLayout::Update() {
    eng::RectTransform& rect = eng::rectOf(gameObject());
    rect.anchoredPosition.y = topFor(eng::Input::screenWidth(), eng::Input::screenHeight());
    // Read after the move, so the box matches the new offset.
    const eng::Rect box = rect.screenRect();
    RaceSceneState& scene = RaceSceneState::current;
    scene.readOutsBox = {box.x, box.y, box.x + box.w, box.y + box.h};
}

}  // namespace tr
