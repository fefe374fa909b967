/*
 * Forwards a click to the bound handler, or logs the button's name when none is bound.
 */
#include "menus/bound_button.h"

#include "platform/log.h"

namespace tr {

void BoundButton::OnButtonClicked() {
    if (!onClick) {
        eng::log("BoundButton: " + gameObject().name + " has no handler");
        return;
    }
    onClick();
}

}  // namespace tr
