#include "ui/ui_fade_in.h"

#include "platform/time.h"
#include "ui/element_motion.h"

namespace tr {

void UIFadeIn::Start() {
    if (duration == 0) duration = DEFAULT_DURATION;
    rwImg = getComponent<eng::Picture>();
    img = getComponent<eng::Image>();
    txt = getComponent<eng::Label>();
    if (rwImg) rwImg->color.a = 0;
    if (img) img->color.a = 0;
    if (txt) txt->color.a = 0;
}

void UIFadeIn::brighten(float& alpha) const {
    alpha += eng::Time::deltaTime / duration;
}

void UIFadeIn::Update() {
    if (rwImg) brighten(rwImg->color.a);
    if (img) brighten(img->color.a);
    if (txt) {
        brighten(txt->color.a);
        riseBy(gameObject(), TEXT_RISE);
    }
    if (shouldRotate) spinBy(gameObject(), SPIN_DEGREES);
    if (shouldScale) growBy(gameObject(), GROWTH);
}

}  // namespace tr
