/*
 * Builds the records menu scene and registers its builder under the name "Records". The builder
 * sets up the stage and the panel, then hangs the screen logic and the keyboard focus on that
 * panel. Tabs and rows are created here but leave pointers to their marks and figure labels in the
 * screen, which the tabs then ask to show a page. Going back takes one shared action, whether it
 * comes from the button or from the keys.
 */
#include "scenes/records_scene.h"

#include <string>

#include "menus/gui_events.h"
#include "menus/records_screen.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/loading_overlay.h"
#include "scenes/menus/menu_look.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"

namespace tr {
namespace {

using namespace menu_scene;

constexpr int RECORDS_LAYER_ORDER = 10;
constexpr eng::Vec2 PANEL_SIZE{SAFE_SIDE - 10, SAFE_SIDE - 10};
// The tabs: one per game type, across the panel under its title.
constexpr float TAB_Y = 250;
// Eight units wider than a tab, which is the gap between neighbours.
constexpr float TAB_STEP = 172;
constexpr eng::Vec2 TAB_SIZE{164, 54};
constexpr int TAB_FONT = 20;
// The bar under the shown page's tab.
constexpr float MARK_Y = -42;
constexpr eng::Vec2 MARK_SIZE{120, 5};
// The rows: two columns of 15 levels, each a faint strip with the level and its figures.
constexpr int ROWS_PER_COLUMN = 15;
// With strips 330 wide, the columns start 7 units either side of the middle, leaving a gap of 14.
constexpr float COLUMN_X = 172;
constexpr float FIRST_ROW_Y = 186;
constexpr float ROW_STEP = 29;
constexpr eng::Vec2 ROW_SIZE{330, 26};
constexpr int ROW_FONT = 19;
// The level text covers -155 to -45 and the figures -45 to 155, so they meet without overlapping
// and keep 10 units clear at each end of the strip. Widening one means moving or narrowing the
// other.
constexpr float LEVEL_X = -100;
constexpr float LEVEL_WIDTH = 110;
constexpr float FIGURES_X = 55;
constexpr float FIGURES_WIDTH = 200;
const eng::Color ROW_STRIP{1, 1, 1, 0.06f};
const eng::Color LEVEL_TEXT{1, 1, 1, 0.7f};
constexpr eng::Vec2 BACK_AT{0, -290};
constexpr eng::Vec2 BACK_SIZE{200, 56};

// Fills the left column top to bottom, then the right. Index 17 gives row 2 of the right column,
// at x 172 and y 186 - 58 = 128. There is room for 30 levels; index 30 would land on top of index
// 15.
eng::Vec2 rowAt(int level) {
    const int index = level - FIRST_LEVEL;
    const float x = index < ROWS_PER_COLUMN ? -COLUMN_X : COLUMN_X;
    return {x, FIRST_ROW_Y - ROW_STEP * static_cast<float>(index % ROWS_PER_COLUMN)};
}

void buildRow(eng::GameObject& panel, RecordsScreen& screen, int level) {
    const std::string n = std::to_string(level);
    eng::Image& strip =
        scenes::uiImage(panel, "RecordRow" + n, ROW_STRIP, scenes::MIDDLE, rowAt(level), ROW_SIZE);
    strip.rounded = true;
    eng::Label& name =
        scenes::uiLabel(strip.gameObject(), "Level" + n, "Level " + n, ROW_FONT, scenes::MIDDLE,
                        eng::Vec2(LEVEL_X, 0), eng::Vec2(LEVEL_WIDTH, ROW_SIZE.y));
    name.alignment = eng::TextAlign::MiddleLeft;
    name.bold = false;
    name.color = LEVEL_TEXT;
    eng::Label& figures =
        scenes::uiLabel(strip.gameObject(), "Figures" + n, "", ROW_FONT, scenes::MIDDLE,
                        eng::Vec2(FIGURES_X, 0), eng::Vec2(FIGURES_WIDTH, ROW_SIZE.y));
    figures.alignment = eng::TextAlign::MiddleRight;
    // The slot counts from zero at FIRST_LEVEL, and the label's text stays empty until something
    // writes to it through this pointer.
    screen.figureLabels[static_cast<size_t>(level - FIRST_LEVEL)] = &figures;
}

// The tabs join the keys first, in game type order; the focus starts on the shown page's.
void buildTabs(eng::GameObject& panel, RecordsScreen& screen, MenuFocus& keys) {
    eng::Ref<RecordsScreen> bound = &screen;
    // Halved as a float so that an even number of tabs is centred too: four would have the middle
    // 1.5 and stand at -258, -86, 86 and 258.
    const float middle = static_cast<float>(RecordsScreen::PAGES - 1) / 2;
    for (const GameType type : GAME_TYPES) {
        const int slot = gameTypeIndex(type);
        const eng::Vec2 at{TAB_STEP * (static_cast<float>(slot) - middle), TAB_Y};
        BoundButton& tab = menuButton(
            panel, "Tab" + std::to_string(toCode(type)), gameTypeName(type), at, TAB_SIZE,
            [bound, type] {
                // The press comes long after this function has returned, so the reference is
                // tested first and an empty one makes the press do nothing.
                if (bound) bound->showPage(type);
            },
            QUIET_PLATE, TAB_FONT);
        // The mark's centre is at y 208, between the tab's lower edge at 223 and the first row's
        // upper edge at 199. It is stored by the same slot that places the tab.
        screen.tabMarks[static_cast<size_t>(slot)] =
            &scenes::uiImage(panel, "TabMark" + std::to_string(toCode(type)), BUTTON_PLATE,
                             scenes::MIDDLE, at + eng::Vec2(0, MARK_Y), MARK_SIZE)
                 .gameObject();
        keys.add(tab);
        if (type == RecordsScreen::firstPage()) keys.focus(tab);
    }
}

void buildRecords() {
    scenes::freshMenuScene();
    createSoundBase();
    buildMenuStage(StageMotion::Still);
    GUIEvents& events = eng::createObject("GUIEvents").addComponent<GUIEvents>();
    eng::GameObject& layer = menuLayer("RecordsCanvas", RECORDS_LAYER_ORDER);
    eng::GameObject& panel = menuPanel(layer, "RecordsPanel", "Records", PANEL_SIZE, eng::Vec2(0));
    auto& screen = panel.addComponent<RecordsScreen>();
    auto& keys = panel.addComponent<MenuFocus>();
    buildTabs(panel, screen, keys);
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) buildRow(panel, screen, level);
    eng::Ref<GUIEvents> bound = &events;
    // Kept in a variable because the button and the back key each get a copy, so the two ways out
    // cannot drift apart.
    auto back = [bound] {
        if (bound) bound->GoToMainMenu();
    };
    BoundButton& backButton = menuButton(panel, "RecordsBack", "Back", BACK_AT, BACK_SIZE, back);
    // Added after buildTabs has run, which puts the button behind all the tabs in the key order.
    keys.add(backButton);
    keys.autopilotChoice = &backButton;
    keys.onBack = back;
    events.loading = &buildLoadingOverlay();
}

}  // namespace

void registerRecordsScene() {
    // Only hands the builder over; no object is created by this call itself.
    eng::Scenes::registerScene("Records", buildRecords);
}

}  // namespace tr
