/*
 * Start copies the bar's rectangle once, so it has to run before any effect changes it.
 */
#include "ui/vu_bar_updater.h"

#include "platform/ui.h"

namespace tr {

void VuBarUpdater::Start() {
    agent = this;
    const eng::RectTransform& rect = eng::rectOf(gameObject());
    ActualScale = transform().localScale;
    ActualPosition = rect.anchoredPosition;
    ActualSize = rect.sizeDelta;
}

}  // namespace tr
