#pragma once
// The rider's flag on the main menu: the main button (number 0) shows the chosen flag and
// opens the choice panel; choice button n picks flag n, saves it and closes the panel. None
// reacts while the menu's congratulation alert is open.
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "ui/button_listener.h"
#include "ui/menu_scene_state.h"

namespace tr {

class ButtonResponderFlag : public ButtonListener {
  public:
    static constexpr int MAIN_BUTTON = 0;

    int buttonNumber = MAIN_BUTTON;
    eng::Ref<eng::GameObject> flagSelector;
    // Flag n at index n − 1.
    std::vector<eng::TexturePtr> flagImages;
    static inline ButtonResponderFlag*& agent = MenuSceneState::current.flagResponder;

    // The saved flag, 1 … FLAG_COUNT; a value out of range (0: none chosen yet) becomes the
    // default, is saved back and, unless it was 0, is logged.
    static int savedFlag();

    void setFlag();
    void launchFlagSelector();
    void OnDestroy() override;

  protected:
    void OnAwake() override;
    void OnStart() override;
    void OnButtonClicked() override;
};

}  // namespace tr
