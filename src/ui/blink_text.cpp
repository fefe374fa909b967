/*
 * Flips the label's visibility whenever the game clock passes a stored deadline.
 */
#include "ui/blink_text.h"

#include "platform/time.h"
#include "platform/ui.h"

namespace tr {

void BlinkText::Start() {
    if (interval == 0) interval = DEFAULT_INTERVAL;
}

void BlinkText::Update() {
    if (eng::Time::time <= nextFrame) return;
    // Counted from now, so one long frame causes a single flip.
    nextFrame = eng::Time::time + interval;
    if (auto* label = getComponent<eng::Label>()) label->enabled = !label->enabled;
}

}  // namespace tr
