/*
 * Sets the strip's vertical offset from the screen's shape, a square one counting as landscape;
 * Start does it once so the strip is placed before the first Update.
 */
#include "hud/read_out_layout.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace tr {

float ReadOutLayout::topFor(int width, int height) const {
    return width < height ? portraitTop : landscapeTop;
}

void ReadOutLayout::Start() {
    Update();
}

void ReadOutLayout::Update() {
    eng::rectOf(gameObject()).anchoredPosition.y =
        topFor(eng::Input::screenWidth(), eng::Input::screenHeight());
}

}  // namespace tr
