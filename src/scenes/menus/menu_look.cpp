/*
 * Builds menu widgets from small steps: a plate is a rounded image, binding puts a centred label
 * and a click component on it, and a menu button is the two done in turn. Panels and layers work
 * the same way, each returning the object that callers hang their own children on. No state is
 * kept here; the built objects live under the given parent or under a new canvas.
 */
#include "scenes/menus/menu_look.h"

#include "platform/input_layers.h"
#include "scenes/scene_kit.h"

namespace tr::menu_scene {

namespace {
constexpr int TITLE_FONT = 36;
constexpr float TITLE_MARGIN = 40;
const eng::Color DIM{0, 0, 0, 0.6f};
}  // namespace

eng::GameObject& buttonPlate(eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                             eng::Vec2 size, eng::Color plate) {
    eng::Image& image = scenes::uiImage(parent, name, plate, scenes::MIDDLE, position, size);
    image.rounded = true;
    return image.gameObject();
}

BoundButton& bindPlate(eng::GameObject& plate, const std::string& text,
                       std::function<void()> onClick, int fontSize) {
    // The label copies the plate's size at this moment, so a plate needs its final size before it
    // is bound.
    scenes::uiLabel(plate, plate.name + "Label", text, fontSize, scenes::MIDDLE, eng::Vec2(0),
                    eng::rectOf(plate).sizeDelta);
    auto& button = plate.addComponent<BoundButton>();
    button.onClick = std::move(onClick);
    return button;
}

BoundButton& menuButton(eng::GameObject& parent, const std::string& name, const std::string& text,
                        eng::Vec2 position, eng::Vec2 size, std::function<void()> onClick,
                        eng::Color plate, int fontSize) {
    return bindPlate(buttonPlate(parent, name, position, size, plate), text, std::move(onClick),
                     fontSize);
}

eng::GameObject& menuPanel(eng::GameObject& parent, const std::string& name,
                           const std::string& title, eng::Vec2 size, eng::Vec2 position) {
    eng::Image& panel = scenes::uiImage(parent, name, PANEL_COLOR, scenes::MIDDLE, position, size);
    panel.rounded = true;
    // An empty title makes no label object. Otherwise the title's centre lies 40 below the top
    // edge: a panel 710 high puts it at 355 - 40 = 315.
    if (!title.empty())
        scenes::uiLabel(panel.gameObject(), name + "Title", title, TITLE_FONT, scenes::MIDDLE,
                        eng::Vec2(0, size.y / 2 - TITLE_MARGIN),
                        eng::Vec2(size.x, TITLE_FONT * 1.5f));
    return panel.gameObject();
}

eng::GameObject& menuLayer(const std::string& name, int order) {
    eng::GameObject& layer = scenes::canvas(name, order);
    // Callers get the full-screen child; the canvas itself is its parent.
    return scenes::uiFill(layer, name + "Area");
}

}  // namespace tr::menu_scene

namespace tr::menu_scene {

eng::GameObject& modalLayer(const std::string& name, int order) {
    eng::GameObject& layer = menuLayer(name, order);
    layer.addComponent<eng::InputLayer>().modal = true;
    layer.addComponent<eng::Image>().color = DIM;
    return layer;
}

}  // namespace tr::menu_scene
