#include "scenes/race/alert_panel.h"

#include <algorithm>

#include "platform/input_layers.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

// 420 × 300 at the layout size, a little above the middle: inside the gap between the
// standings (left), the route map (right), the bike's dashboard and the nitro and steering
// buttons below, at 16:9 and at 4:3.
constexpr eng::Vec2 PANEL_SIZE{420, 300};
constexpr eng::Vec2 PANEL_POSITION{0, 30};
const eng::Color PANEL{0.05f, 0.06f, 0.09f, 0.85f};
// Each row past the third makes the panel this much taller, half above and half below.
constexpr int ROWS_IN_PANEL_SIZE = 3;
constexpr float TITLE_BELOW_TOP = 40;
constexpr int TITLE_FONT = 44;
constexpr eng::Vec2 BUTTON_SIZE{300, 54};
constexpr float FIRST_BUTTON_BELOW_TOP = 110;
constexpr float BUTTON_STEP = 66;
constexpr int BUTTON_FONT = 28;
const eng::Color PLATE{0.95f, 0.6f, 0.1f, 0.95f};

}  // namespace

eng::GameObject& alertPanel(eng::GameObject& parent, const std::string& name,
                            const std::string& title, int rows) {
    const float extra = BUTTON_STEP * static_cast<float>(std::max(0, rows - ROWS_IN_PANEL_SIZE));
    const eng::Vec2 size{PANEL_SIZE.x, PANEL_SIZE.y + extra};
    eng::Image& panel = scenes::uiImage(parent, name, PANEL, scenes::MIDDLE,
                                        PANEL_POSITION - eng::Vec2(0, extra / 2), size);
    panel.rounded = true;
    // A press on the panel is the panel's, never the race controls' under it.
    panel.gameObject().addComponent<eng::InputLayer>();
    scenes::uiLabel(panel.gameObject(), name + "Title", title, TITLE_FONT, scenes::MIDDLE,
                    eng::Vec2(0, size.y / 2 - TITLE_BELOW_TOP),
                    eng::Vec2(PANEL_SIZE.x, TITLE_FONT * 1.5f));
    return panel.gameObject();
}

eng::GameObject& alertButtonPlate(eng::GameObject& panel, const std::string& name,
                                  const std::string& text, int row) {
    const float top = eng::rectOf(panel).sizeDelta.y / 2;
    const float y = top - FIRST_BUTTON_BELOW_TOP - BUTTON_STEP * static_cast<float>(row);
    eng::Image& plate =
        scenes::uiImage(panel, name, PLATE, scenes::MIDDLE, eng::Vec2(0, y), BUTTON_SIZE);
    plate.rounded = true;
    scenes::uiLabel(plate.gameObject(), name + "Label", text, BUTTON_FONT, scenes::MIDDLE,
                    eng::Vec2(0), BUTTON_SIZE);
    return plate.gameObject();
}

}  // namespace tr::race_scene
