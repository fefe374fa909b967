/*
 * Settles the duration and finds the graphics, then gives derived fades their per-frame share and
 * motion.
 */
#include "ui/fade_effect.h"

#include "platform/time.h"
#include "ui/element_motion.h"

namespace tr {

void FadeEffect::Start() {
    if (duration == 0) duration = DEFAULT_DURATION;
    rwImg = getComponent<eng::Picture>();
    img = getComponent<eng::Image>();
    txt = getComponent<eng::Label>();
}

float FadeEffect::step() const {
    // Needs Start first, which replaces a zero duration. A 0.02 second frame of a 2 second fade
    // gives 0.01.
    return eng::Time::deltaTime / duration;
}

void FadeEffect::drift(float growth) {
    if (shouldRotate) spinBy(gameObject(), SPIN_DEGREES);
    if (shouldScale) growBy(gameObject(), growth);
}

}  // namespace tr
