/*
 * A static flag lets the first object persist and makes later ones destroy themselves.
 */
#include "ui/live_script.h"

namespace tr {

bool LiveScript::isCreated = false;

void LiveScript::Awake() {
    if (isCreated) {
        eng::destroy(&gameObject());
        return;
    }
    isCreated = true;
    guarding_ = true;
    gameObject().dontDestroyOnLoad();
}

void LiveScript::OnDestroy() {
    // A rejected copy never set guarding_, so its destruction leaves the flag alone.
    if (guarding_) isCreated = false;
}

}  // namespace tr
