#include "ui/ui_fade_out.h"

#include "platform/time.h"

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
        transform().localPosition.y += TEXT_RISE;
        if (fade(txt->color.a)) gone = true;
    }
    if (gone) {
        eng::destroy(&gameObject());
        return;
    }
    if (shouldRotate) transform().rotate(eng::Vec3(0, 0, 1), SPIN_DEGREES);
    if (shouldScale) transform().localScale *= GROWTH;
}

}  // namespace tr
