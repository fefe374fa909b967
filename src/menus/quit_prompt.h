#pragma once
// "Quit the game?" over the main menu: Escape (or the Quit button) opens it, Yes ends the
// run, No or Escape again closes it. Built by the main menu scene.
#include "platform/object.h"
#include "platform/ref.h"

namespace tr {

class QuitPrompt : public eng::Component {
  public:
    eng::Ref<eng::GameObject> panel;

    void Start() override;
    void open();
    void close();
    void quit();
    bool isOpen() const { return panel && panel->activeSelf(); }
};

}  // namespace tr
