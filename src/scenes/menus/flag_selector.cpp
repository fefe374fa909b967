/*
 * Builds the flag choice as a dimmed layer with a panel of numbered flag buttons on it. The layer
 * is stored in the main flag button, which shows and hides it, and the choices are returned so the
 * caller can give them keyboard focus. A click on the layer outside the panel hides it as well.
 */
#include "scenes/menus/flag_selector.h"

#include <string>

#include "content/library.h"
#include "scenes/menus/menu_look.h"
#include "scenes/scene_kit.h"
#include "ui/action_button.h"

namespace tr::menu_scene {

namespace {
constexpr int FLAG_LAYER_ORDER = 12;
constexpr int COLUMNS = 4;
constexpr eng::Vec2 PANEL_SIZE{520, 420};
constexpr eng::Vec2 CHOICE_SIZE{100, 66};
constexpr eng::Vec2 CHOICE_STEP{118, 80};
constexpr float GRID_TOP = 105;
}  // namespace

std::vector<ButtonListener*> buildFlagSelector(ButtonResponderFlag& mainButton) {
    eng::GameObject& layer = modalLayer("FlagCanvas", FLAG_LAYER_ORDER);
    eng::GameObject& panel =
        menuPanel(layer, "FlagSelector", "Choose your flag", PANEL_SIZE, eng::Vec2(0));
    std::vector<ButtonListener*> choices;
    for (int n = 1; n <= content::FLAG_COUNT; ++n) {
        // Fills rows of four from the top left: flag 1 is at (-177, 105) and flag 6, in column 1
        // of row 1, at (-59, 25). Four rows fit; a fifth would be centred at -215, below the
        // panel's edge at -210.
        const int column = (n - 1) % COLUMNS, row = (n - 1) / COLUMNS;
        const eng::Vec2 at{(static_cast<float>(column) - (COLUMNS - 1) / 2.0f) * CHOICE_STEP.x,
                           GRID_TOP - static_cast<float>(row) * CHOICE_STEP.y};
        eng::GameObject& choice =
            scenes::uiElement(panel, "Flag" + std::to_string(n), scenes::MIDDLE, at, CHOICE_SIZE);
        // Button numbers start at 1 but pictures at 0, so button n shows flag n - 1.
        choice.addComponent<eng::Picture>().texture = content::flag(n - 1);
        auto& button = choice.addComponent<ButtonResponderFlag>();
        button.buttonNumber = n;
        choices.push_back(&button);
    }
    // The dimmed layer shows and hides with the panel; a click on it beside the panel closes
    // it, as the main button did before the layer covered it.
    mainButton.flagSelector = &layer;
    eng::Ref<eng::GameObject> shown = &layer;
    eng::Ref<eng::RectTransform> inside = &eng::rectOf(panel);
    auto& outside = layer.addComponent<ActionButton>();
    // The layer is a button only to catch clicks, so holding it must neither scale it, with the
    // panel inside, nor tint it.
    outside.scaleOnHold = false;
    outside.heldColor.a = 0;
    eng::Ref<ActionButton> dim = &outside;
    // The layer's button can also receive clicks made on the panel, so the release point decides:
    // inside the panel's rectangle nothing happens.
    outside.onClick = [shown, inside, dim] {
        if (shown && inside && dim && !inside->screenRect().contains(dim->releasedAt()))
            shown->setActive(false);
    };
    return choices;
}

}  // namespace tr::menu_scene
