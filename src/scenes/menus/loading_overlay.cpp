/*
 * Builds a nearly opaque cover with a centred loading label and returns it hidden.
 */
#include "scenes/menus/loading_overlay.h"

#include "scenes/menus/menu_look.h"
#include "scenes/scene_kit.h"

namespace tr::menu_scene {

namespace {
// Higher than the orders 10 to 13 used by the main menu's other layers, the quit question
// included.
constexpr int LOADING_LAYER_ORDER = 20;
const eng::Color COVER{0.02f, 0.03f, 0.06f, 0.92f};
constexpr int LOADING_FONT = 40;
constexpr eng::Vec2 LOADING_SIZE{600, 80};
}  // namespace

eng::GameObject& buildLoadingOverlay() {
    eng::GameObject& cover = menuLayer("LoadingCanvas", LOADING_LAYER_ORDER);
    cover.addComponent<eng::Image>().color = COVER;
    scenes::uiLabel(cover, "LoadingText", "Loading…", LOADING_FONT, scenes::MIDDLE, eng::Vec2(0),
                    LOADING_SIZE);
    cover.setActive(false);
    return cover;
}

}  // namespace tr::menu_scene
