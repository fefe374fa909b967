/*
 * Start clears the alphas after the base class's Start, and each Update adds step() to them before
 * drift.
 */
#include "ui/ui_fade_in.h"

#include "ui/element_motion.h"

namespace tr {

void UIFadeIn::Start() {
    FadeEffect::Start();
    if (rwImg) rwImg->color.a = 0;
    if (img) img->color.a = 0;
    if (txt) txt->color.a = 0;
}

void UIFadeIn::Update() {
    if (rwImg) rwImg->color.a += step();
    if (img) img->color.a += step();
    if (txt) {
        txt->color.a += step();
        // This moves the whole object, so a picture or image on it rises with the label.
        riseBy(gameObject(), TEXT_RISE);
    }
    drift(GROWTH);
}

}  // namespace tr
