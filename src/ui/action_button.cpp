/*
 * Polls the optional gate each frame and forwards clicks, skipping unset callbacks.
 */
#include "ui/action_button.h"

namespace tr {

void ActionButton::OnUpdate() {
    if (available) isEnabled = available();
}

void ActionButton::OnButtonClicked() {
    if (onClick) onClick();
}

}  // namespace tr
