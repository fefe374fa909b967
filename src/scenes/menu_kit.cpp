/*
 * Supplies the pieces the menu builders share: the state reset, the camera, the captioned button,
 * the title gradient and the loading cover. Each helper except the reset creates its parts and
 * returns or leaves them in the scene, and the caller attaches any further behaviour.
 */
#include "scenes/menu_kit.h"

#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/scene_kit.h"
#include "ui/interface_state.h"
#include "ui/menu_scene_state.h"

namespace scenes {

namespace {
constexpr int CAPTION_FONT_PER_HEIGHT_PERCENT = 45;
constexpr int LOADING_FONT = 48;
const eng::Color LOADING_COVER = eng::Color(0, 0, 0, 0.7f);
constexpr eng::Color32 TITLE_TOP{255, 214, 64, 255};
constexpr eng::Color32 TITLE_BOTTOM{255, 112, 24, 255};
}  // namespace

void freshMenuScene() {
    tr::MenuSceneState::reset();
    tr::InterfaceState::reset();
}

void backdropCamera(eng::Color color) {
    eng::GameObject& cam = eng::createObject("MenuCamera");
    cam.addComponent<eng::Camera>().background = color;
    // The listener shares the camera's object, so a scene that calls this should not add another.
    cam.addComponent<eng::AudioListener>();
}

tr::ActionButton& menuButton(eng::GameObject& parent, const std::string& name,
                             const std::string& caption, eng::Vec2 anchor, eng::Vec2 position,
                             eng::Vec2 size, std::function<void()> onClick) {
    eng::Image& plate = uiImage(parent, name, BUTTON_PLATE, anchor, position, size);
    plate.rounded = true;
    // The caption is 45 percent of the button's height in whole numbers: a height of 70 gives 3150
    // / 100 = 31. Multiplying first matters, since 45 / 100 alone would be 0.
    const int font = static_cast<int>(size.y) * CAPTION_FONT_PER_HEIGHT_PERCENT / 100;
    uiLabel(plate.gameObject(), name + "Caption", caption, font, MIDDLE, eng::Vec2(0), size);
    auto& button = plate.gameObject().addComponent<tr::ActionButton>();
    button.onClick = std::move(onClick);
    return button;
}

tr::Gradient& titleGradient(eng::GameObject& title) {
    auto& gradient = title.addComponent<tr::Gradient>();
    gradient.topColor = TITLE_TOP;
    gradient.bottomColor = TITLE_BOTTOM;
    return gradient;
}

eng::GameObject& loadingOverlay(eng::GameObject& canvas) {
    eng::GameObject& cover = uiFill(canvas, "Loading");
    cover.addComponent<eng::Image>().color = LOADING_COVER;
    uiLabel(cover, "LoadingLabel", "Loading...", LOADING_FONT, MIDDLE, eng::Vec2(0),
            eng::Vec2(600, 80));
    // The cover starts inactive, so the caller must keep the returned reference to show it later.
    cover.setActive(false);
    return cover;
}

}  // namespace scenes
