/*
 * Each graphic loses step() of alpha per frame, and the first to run out takes the whole object
 * with it.
 */
#include "ui/ui_fade_out.h"

#include "ui/element_motion.h"

namespace tr {

bool UIFadeOut::fade(float& alpha) const {
    alpha -= step();
    return alpha <= 0;
}

void UIFadeOut::Update() {
    bool gone = false;
    if (rwImg && fade(rwImg->color.a)) gone = true;
    // fade comes before the duration test so that an image meant to stay still dims.
    if (img && fade(img->color.a) && duration != KEEP_IMAGE_DURATION) gone = true;
    if (txt) {
        riseBy(gameObject(), TEXT_RISE);
        if (fade(txt->color.a)) gone = true;
    }
    if (gone) {
        eng::destroy(&gameObject());
        return;
    }
    drift(GROWTH);
}

}  // namespace tr
