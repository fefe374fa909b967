#include "menus/name_field.h"

#include "platform/input.h"
#include "platform/time.h"

namespace tr {

void NameField::stopEditing() {
    if (!editing()) return;
    field->focused = false;
    stoppedOnFrame_ = eng::Time::frameCount;
}

void NameField::OnUpdate() {
    if (!editing()) return;
    if (eng::Input::getKeyDown(eng::Key::Return)) return stopEditing();
    if (eng::Input::getButtonDown("Fire1") && !contains(eng::Input::mousePosition())) stopEditing();
}

void NameField::OnButtonClicked() {
    if (!field) return;
    // Space and Enter reach the focused button too: while typing, a space is part of the name.
    if (editing() || stoppedOnFrame_ == eng::Time::frameCount) return;
    field->focused = true;
}

}  // namespace tr
