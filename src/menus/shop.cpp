/*
 * Writes the garage's coin balance into a label on Awake and again whenever refresh is called.
 */
#include "menus/shop.h"

#include <string>

#include "progress/garage.h"

namespace tr {

void Shop::Awake() {
    agent = this;
    refresh();
}

void Shop::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void Shop::refresh() {
    if (totalCoinsLabels) totalCoinsLabels->text = std::to_string(Garage::coins());
}

}  // namespace tr
