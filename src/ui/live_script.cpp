/*
 * The copy that claims isCreated marks itself guarding_, so a removed duplicate's OnDestroy leaves
 * the flag set.
 */
#include "ui/live_script.h"

namespace tr {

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
    if (guarding_) isCreated = false;
}

}  // namespace tr
