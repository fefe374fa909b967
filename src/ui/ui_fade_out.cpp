#include "ui/ui_fade_out.h"

#include "platform/time.h"
#include "ui/element_motion.h"

namespace tr {

void UIFadeOut::Start() {
    if (duration == 0) duration = DEFAULT_DURATION;
    rwImg = getComponent<eng::Picture>();
    img = getComponent<eng::Image>();
    txt = getComponent<eng::Label>();
}

bool UIFadeOut::fade(float& alpha) const {
    alpha -= eng::Time::deltaTime / duration;
    return alpha <= 0;
}

void UIFadeOut::Update() {
    bool gone = false;
    if (rwImg && fade(rwImg->color.a)) gone = true;
    if (img && fade(img->color.a) && duration != KEEP_IMAGE_DURATION) gone = true;
    if (txt) {
        riseBy(gameObject(), TEXT_RISE);
        if (fade(txt->color.a)) gone = true;
    }
    if (gone) {
        eng::destroy(&gameObject());
        return;
    }
    if (shouldRotate) spinBy(gameObject(), SPIN_DEGREES);
    if (shouldScale) growBy(gameObject(), GROWTH);
}

}  // namespace tr
