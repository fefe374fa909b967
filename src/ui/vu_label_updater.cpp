/*
 * Asks for the dashes every frame, but show writes them only when the label reads otherwise.
 */
#include "ui/vu_label_updater.h"

namespace tr {

void VuLabelUpdater::Update() {
    if (number == DASHES) show("---");
}

}  // namespace tr
