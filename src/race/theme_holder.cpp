/*
 * Publishes the loaded theme through a shared pointer, which a destroyed theme clears if it still
 * holds it.
 */
#include "race/theme_holder.h"

namespace tr {

void ThemeHolder::Awake() {
    agent = this;
}

void ThemeHolder::OnDestroy() {
    if (agent == this) agent = nullptr;
}

}  // namespace tr
