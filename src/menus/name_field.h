#pragma once
// Makes the rider-name field a button: a click, a tap, or Enter on it starts typing; Enter
// (not a typed space), Escape (through the menu's back handler) or a click elsewhere ends it. The
// text field itself takes the typed text. Built on the main menu's name row.
#include "platform/ref.h"
#include "platform/ui.h"
#include "ui/button_listener.h"

namespace tr {

class NameField : public ButtonListener {
  public:
    eng::Ref<eng::TextField> field;

    bool editing() const { return field && field->focused; }
    void stopEditing();

  protected:
    void OnUpdate() override;
    void OnButtonClicked() override;

  private:
    // The frame typing ended on: the Enter that ended it must not start it again.
    int stoppedOnFrame_ = -1;
};

}  // namespace tr
