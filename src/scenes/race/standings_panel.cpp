/*
 * Lays out the standings as a column of rows centred on the panel object. Each row is a plate with
 * a dark number tab on its left and a name label, and pointers to the two labels go into the
 * RankPalletsManager arrays at the row's index. The manager can then update the texts without
 * searching for them.
 */
#include "scenes/race/standings_panel.h"

#include <string>

#include "hud/rank_pallets_manager.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

constexpr eng::Vec2 PANEL_ANCHOR{0, 1};
constexpr eng::Vec2 PANEL_AT{160, -150};
constexpr float ROW_WIDTH = 190;
constexpr float ROW_HEIGHT = 34;
constexpr float ROW_GAP = 4;
constexpr float NUMBER_WIDTH = 34;
constexpr int NUMBER_FONT = 20;
constexpr int NAME_FONT = 18;
const eng::Color ROW_PLATE{1, 1, 1, 1};
const eng::Color NUMBER_PLATE{0.1f, 0.12f, 0.2f, 0.85f};
const eng::Color NAME_TEXT{0.08f, 0.08f, 0.12f, 1};

// `row` counts from 0 at the top and must be below ROWS, since it indexes the label arrays; the
// number shown is one higher.
void buildRow(RankPalletsManager& panel, eng::GameObject& parent, int row) {
    const float panelHeight = RankPalletsManager::ROWS * (ROW_HEIGHT + ROW_GAP);
    // Measured from the panel's middle, upwards. Six rows make a height of 228, so row 0 sits at
    // 114 - 17 = 97 and row 5 at 97 - 5 * 38 = -93.
    const float y =
        panelHeight * 0.5f - ROW_HEIGHT * 0.5f - static_cast<float>(row) * (ROW_HEIGHT + ROW_GAP);
    const std::string n = std::to_string(row + 1);
    // The plate is 156 wide and moved 17 to the right, covering x -61 to 95. The tab fills -95 to
    // -61, and together they make the full 190.
    eng::Image& plate = scenes::uiImage(parent, "Row" + n, ROW_PLATE, scenes::MIDDLE,
                                        eng::Vec2(NUMBER_WIDTH * 0.5f, y),
                                        eng::Vec2(ROW_WIDTH - NUMBER_WIDTH, ROW_HEIGHT));
    // The number sits on its own dark tab at the plate's left.
    eng::Image& tab =
        scenes::uiImage(plate.gameObject(), "NumberTab", NUMBER_PLATE, eng::Vec2(0, 0.5f),
                        eng::Vec2(-NUMBER_WIDTH * 0.5f, 0), eng::Vec2(NUMBER_WIDTH, ROW_HEIGHT));
    eng::Label& number =
        scenes::uiLabel(tab.gameObject(), "Position", n, NUMBER_FONT, scenes::MIDDLE, eng::Vec2(0),
                        eng::Vec2(NUMBER_WIDTH, ROW_HEIGHT));
    // The panel tints the image on the position label's parent: the row's plate.
    number.gameObject().setParent(&plate.gameObject(), false);
    // The label was placed relative to the tab. Under its new parent it needs the tab's own anchor
    // and offset, or it would stand in the middle of the plate, over the name.
    eng::rectOf(number.gameObject()).setAnchor(eng::Vec2(0, 0.5f));
    eng::rectOf(number.gameObject()).anchoredPosition = eng::Vec2(-NUMBER_WIDTH * 0.5f, 0);
    // Width and offset together start the text 8 units inside the plate's left edge and end it at
    // the right edge.
    eng::Label& name = scenes::uiLabel(plate.gameObject(), "Name", RankPalletsManager::EMPTY_NAME,
                                       NAME_FONT, scenes::MIDDLE, eng::Vec2(4, 0),
                                       eng::Vec2(ROW_WIDTH - NUMBER_WIDTH - 8, ROW_HEIGHT));
    name.alignment = eng::TextAlign::MiddleLeft;
    name.color = NAME_TEXT;
    // uiLabel gives every label a dark outline, which would blur this dark text on a light plate.
    if (auto* outline = name.gameObject().getComponent<eng::Outline>()) outline->enabled = false;
    panel.positionLabels[static_cast<size_t>(row)] = &number;
    panel.nameLabels[static_cast<size_t>(row)] = &name;
}

}  // namespace

void buildStandingsPanel(eng::GameObject& hud) {
    // Must stay the same formula as panelHeight in buildRow, or the rows would no longer be
    // centred in the panel.
    const float height = RankPalletsManager::ROWS * (ROW_HEIGHT + ROW_GAP);
    eng::GameObject& obj =
        scenes::uiElement(hud, "Standings", PANEL_ANCHOR, PANEL_AT, eng::Vec2(ROW_WIDTH, height));
    auto& panel = obj.addComponent<RankPalletsManager>();
    for (int row = 0; row < RankPalletsManager::ROWS; ++row) buildRow(panel, obj, row);
}

}  // namespace tr::race_scene
