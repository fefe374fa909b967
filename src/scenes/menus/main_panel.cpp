/*
 * Builds the main layer of the home screen from top to bottom: title and notice, name and flag,
 * the mode grid, the bottom row of links and the hint. Parts that change later are handed to
 * MainMenu or GUIEvents as they are made. The MainPanel result collects what the scene builder
 * wires afterwards: the layer, the name field, the flag button, Quit, and the buttons in focus
 * order. Clicks on the mode buttons run GUIEvents methods through a table.
 */
#include "scenes/menus/main_panel.h"

#include <functional>
#include <string>

#include "bridges/more_apps_invoke.h"
#include "bridges/rate_us_invoke.h"
#include "bridges/share_invoke.h"
#include "content/library.h"
#include "menus/name_field.h"
#include "menus/options_screen.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/menu_look.h"
#include "scenes/scene_kit.h"

namespace tr::menu_scene {

namespace {
constexpr int MAIN_LAYER_ORDER = 10;
constexpr int TITLE_FONT = 64;
constexpr eng::Vec2 TITLE_AT{0, 300};
constexpr eng::Vec2 TITLE_SIZE{700, 90};
constexpr eng::Vec2 NOTICE_AT{0, 248};
constexpr eng::Vec2 NOTICE_SIZE{700, 40};
constexpr int NOTICE_FONT = 16;
const eng::Color NOTICE = eng::Color::rgba8(255, 200, 120);

constexpr float NAME_ROW_Y = 185;
constexpr eng::Vec2 NAME_LABEL_AT{-292, NAME_ROW_Y};
constexpr eng::Vec2 NAME_LABEL_SIZE{130, 56};
constexpr eng::Vec2 NAME_FIELD_AT{-30, NAME_ROW_Y};
constexpr eng::Vec2 NAME_FIELD_SIZE{380, 60};
const eng::Color NAME_FIELD_PLATE{1, 1, 1, 0.92f};
const eng::Color NAME_TEXT = eng::Color::rgba8(20, 24, 40);
constexpr int NAME_FONT = 28;
constexpr eng::Vec2 FLAG_AT{262, NAME_ROW_Y};
constexpr eng::Vec2 FLAG_SIZE{100, 66};

constexpr float COLUMN_X = 172;
constexpr float FIRST_ROW_Y = 90;
constexpr float ROW_STEP = 90;
constexpr eng::Vec2 MODE_SIZE{328, 72};
constexpr eng::Vec2 BADGE_AT{127, 0};
constexpr eng::Vec2 BADGE_SIZE{58, 58};
constexpr int MODE_FONT = 26;
// Help and Records share one cell, each in half of it.
constexpr float HALF_GAP = 10;
constexpr int HALF_FONT = 22;
const eng::Color BADGE = eng::Color(0.08f, 0.08f, 0.12f, 0.85f);
constexpr eng::Vec2 LOCK_AT{0, 11};
constexpr eng::Vec2 LOCK_SIZE{26, 26};
constexpr eng::Vec2 COUNT_AT{0, -15};
constexpr eng::Vec2 COUNT_SIZE{56, 24};
constexpr int COUNT_FONT = 16;
// Rate, more games, share, options and quit share the bottom row.
constexpr float BOTTOM_ROW_Y = -190;
constexpr float BOTTOM_ROW_STEP = 142;
constexpr int BOTTOM_COLUMNS = 5;
constexpr eng::Vec2 BOTTOM_BUTTON_SIZE{134, 60};
constexpr int LINK_FONT = 18;
constexpr eng::Vec2 HINT_AT{0, -262};
constexpr eng::Vec2 HINT_SIZE{700, 60};
constexpr int HINT_FONT = 18;

// Centre of a cell in the two-column mode grid, with row 0 at the top: column 1, row 2 gives (172,
// 90 - 180) = (172, -90). Any column other than 0 counts as the right one.
eng::Vec2 cell(int column, int row) {
    return {column == 0 ? -COLUMN_X : COLUMN_X, FIRST_ROW_Y - ROW_STEP * static_cast<float>(row)};
}

void buildTitle(eng::GameObject& layer, MainMenu& menu) {
    eng::Label& title = scenes::uiLabel(layer, "Title", "THROTTLE RUSH", TITLE_FONT, scenes::MIDDLE,
                                        TITLE_AT, TITLE_SIZE);
    scenes::titleGradient(title.gameObject());
    menu.title = &eng::rectOf(title.gameObject());
    eng::Label& notice = scenes::uiLabel(layer, "StoreNotice", "", NOTICE_FONT, scenes::MIDDLE,
                                         NOTICE_AT, NOTICE_SIZE);
    notice.color = NOTICE;
    notice.bold = false;
    // The notice starts empty, and MainMenu keeps the label so that it can set the text.
    menu.noticeLabel = &notice;
}

// Builds the caption, the name field and the flag button in one row. The text field goes to the
// events object, while the editor and the flag button go into the result, which buildMainPanel
// reads right after this call.
void buildNameRow(eng::GameObject& layer, GUIEvents& events, MainPanel& out) {
    scenes::uiLabel(layer, "NameLabel", "Rider", NAME_FONT, scenes::MIDDLE, NAME_LABEL_AT,
                    NAME_LABEL_SIZE);
    eng::Image& plate = scenes::uiImage(layer, "PlayerName", NAME_FIELD_PLATE, scenes::MIDDLE,
                                        NAME_FIELD_AT, NAME_FIELD_SIZE);
    plate.rounded = true;
    eng::GameObject& field = plate.gameObject();
    auto& text = field.addComponent<eng::TextField>();
    text.placeholder = "Type your name";
    text.characterLimit = GUIEvents::NAME_LIMIT;
    // The label on the same object carries the font size and colour for the typed text; the dark
    // colour is there to be readable on the light plate.
    auto& style = field.addComponent<eng::Label>();
    style.fontSize = NAME_FONT;
    style.color = NAME_TEXT;
    events.playerNameField = &text;
    auto& editor = field.addComponent<NameField>();
    editor.field = &text;
    out.nameField = &editor;

    auto& flag = scenes::uiElement(layer, "FlagButton", scenes::MIDDLE, FLAG_AT, FLAG_SIZE)
                     .addComponent<eng::Picture>();
    auto& button = flag.gameObject().addComponent<ButtonResponderFlag>();
    // Filled in picture order, so index i holds flag i. The selector's button n shows flag n - 1,
    // which is index n - 1 here.
    for (int i = 0; i < content::FLAG_COUNT; ++i) button.flagImages.push_back(content::flag(i));
    out.flagButton = &button;
}

// Puts a dark badge with a lock icon and a count line near the right end of a mode button. The
// badge's right edge is at 127 + 29 = 156, inside the button's half width of 164. Child names are
// built from the button's name, for example PoliceChaseLock, so renaming a mode renames them too.
// The count starts empty.
void lockBadge(eng::GameObject& modeButton) {
    eng::Image& badge = scenes::uiImage(modeButton, modeButton.name + "Lock", BADGE, scenes::MIDDLE,
                                        BADGE_AT, BADGE_SIZE);
    badge.rounded = true;
    scenes::uiImage(badge.gameObject(), modeButton.name + "LockIcon", eng::Color::white(),
                    scenes::MIDDLE, LOCK_AT, LOCK_SIZE, content::lockIcon());
    eng::Label& count = scenes::uiLabel(badge.gameObject(), modeButton.name + "LockCount", "",
                                        COUNT_FONT, scenes::MIDDLE, COUNT_AT, COUNT_SIZE);
    count.bold = false;
}

// One row of the mode table: object name, caption, the method to run, the grid cell, and where to
// store the button's rectangle.
struct ModeButton {
    const char* name;
    const char* text;
    void (GUIEvents::*handler)();
    int column, row;
    // 0 fills the cell; -1 and 1 its left and right half.
    int half;
    eng::Ref<eng::RectTransform> GUIEvents::*field;  // where the handlers find it, if anywhere
    // Decides only whether a lock badge is built, not whether the mode is open to play.
    bool locked;
};

// Builds the mode buttons from the table, in table order, which is also their focus order.
// Rectangles that the handlers need are stored in the events object through the pointer to member
// in each row.
void buildModeButtons(eng::GameObject& layer, GUIEvents& events, MainPanel& out) {
    // Lap Race must stay first, since the loop takes the first button it makes as the panel's
    // lapRace.
    const ModeButton modes[] = {
        {"LapRace", "Lap Race", &GUIEvents::PlayRally, 0, 0, 0, nullptr, false},
        {"KnockOut", "Knock-Out", &GUIEvents::PlayKnockOut, 1, 0, 0, nullptr, false},
        {"PoliceChase", "Police Chase", &GUIEvents::PlayHP, 0, 1, 0, &GUIEvents::policeCrashButton,
         true},
        {"SmashMode", "Smash Mode", &GUIEvents::PlaySmashAndCrash, 1, 1, 0,
         &GUIEvents::smashNCrashButton, true},
        {"Drift", "Drift", &GUIEvents::PlayDrift, 0, 2, 0, &GUIEvents::driftButton, false},
        {"Help", "Help", &GUIEvents::GoToHelp, 1, 2, -1, nullptr, false},
        {"Records", "Records", &GUIEvents::GoToRecords, 1, 2, 1, nullptr, false},
    };
    eng::Ref<GUIEvents> bound = &events;
    for (const ModeButton& m : modes) {
        // Copied out of the row because the lambda outlives this function, and the table it refers
        // to is a local array.
        auto handler = m.handler;
        // Two halves and the gap fill the cell: (328 - 10) / 2 = 159. Each half's centre moves by
        // 169 / 2 = 84.5, so in the right column Help is centred at 87.5 and Records at 256.5,
        // with 10 between their edges.
        const float halfWidth = (MODE_SIZE.x - HALF_GAP) / 2;
        const eng::Vec2 at = cell(m.column, m.row) +
                             eng::Vec2(static_cast<float>(m.half) * (halfWidth + HALF_GAP) / 2, 0);
        const eng::Vec2 size = m.half == 0 ? MODE_SIZE : eng::Vec2(halfWidth, MODE_SIZE.y);
        eng::GameObject& plate = buttonPlate(layer, m.name, at, size);
        // The lock badge comes first among the button's children: the handlers look there.
        if (m.locked) lockBadge(plate);
        BoundButton& button = bindPlate(
            plate, m.text,
            [bound, handler] {
                if (bound) (bound.get()->*handler)();
            },
            m.half == 0 ? MODE_FONT : HALF_FONT);
        // Rows with a null field have no rectangle to store, and dereferencing the null pointer to
        // member would be undefined.
        if (m.field) events.*(m.field) = &eng::rectOf(button.gameObject());
        if (!out.lapRace) out.lapRace = &button;
        out.buttons.push_back(&button);
    }
}

// Spreads the five columns evenly about the middle: column 0 is at 142 * (0 - 2) = -284, column 2
// at 0 and column 4 at 284. Buttons are 134 wide, which leaves 8 between them.
eng::Vec2 bottomCell(int column) {
    const float middle = static_cast<float>(BOTTOM_COLUMNS - 1) / 2;
    return {BOTTOM_ROW_STEP * (static_cast<float>(column) - middle), BOTTOM_ROW_Y};
}

// The store's rating page, the maker's other games, the share and the options, then quit.
void buildBottomRow(eng::GameObject& layer, MainPanel& out) {
    // The link components live on the layer, not on their buttons, and the click callbacks reach
    // them through Refs.
    eng::Ref<RateUs_Invoke> rate = &layer.addComponent<RateUs_Invoke>();
    eng::Ref<MoreApps_Invoke> more = &layer.addComponent<MoreApps_Invoke>();
    out.buttons.push_back(&menuButton(
        layer, "RateUs", "Rate us", bottomCell(0), BOTTOM_BUTTON_SIZE,
        [rate] {
            if (rate) rate->OpenRateUsURL();
        },
        QUIET_PLATE, LINK_FONT));
    out.buttons.push_back(&menuButton(
        layer, "MoreGames", "More games", bottomCell(1), BOTTOM_BUTTON_SIZE,
        [more] {
            if (more) more->OpenMoreAppsURL();
        },
        QUIET_PLATE, LINK_FONT));
    // Share is put together by hand because Share_Invoke is itself the button component: it goes
    // straight into the button list, with no separate click callback.
    eng::GameObject& share =
        buttonPlate(layer, "Share", bottomCell(2), BOTTOM_BUTTON_SIZE, QUIET_PLATE);
    scenes::uiLabel(share, "ShareLabel", "Share", LINK_FONT, scenes::MIDDLE, eng::Vec2(0),
                    BOTTOM_BUTTON_SIZE);
    out.buttons.push_back(&share.addComponent<Share_Invoke>());
    out.buttons.push_back(&menuButton(
        layer, "Options", "Options", bottomCell(3), BOTTOM_BUTTON_SIZE,
        [] { OptionsScreen::open(nullptr); }, QUIET_PLATE, LINK_FONT));
    // Quit gets no action here because the quit question does not exist yet; the scene builder
    // attaches it through out.quit.
    out.quit = &menuButton(layer, "Quit", "Quit", bottomCell(4), BOTTOM_BUTTON_SIZE, nullptr,
                           QUIET_PLATE, LINK_FONT);
    out.buttons.push_back(out.quit);
}

}  // namespace

// Builds the layer and returns pointers to components on it, so the result is useful only while
// that layer exists.
MainPanel buildMainPanel(MainMenu& menu, GUIEvents& events) {
    MainPanel out;
    eng::GameObject& layer = menuLayer("MenuCanvas", MAIN_LAYER_ORDER);
    out.layer = &layer;
    buildTitle(layer, menu);
    buildNameRow(layer, events, out);
    // These two go in before the modes and the bottom row so that the focus order follows the
    // screen from top to bottom. buildNameRow must have run, as it sets both pointers.
    out.buttons.push_back(out.nameField);
    out.buttons.push_back(out.flagButton);
    buildModeButtons(layer, events, out);
    buildBottomRow(layer, out);
    eng::Label& hint = scenes::uiLabel(layer, "Hint", MainMenu::menuHint(false), HINT_FONT,
                                       scenes::MIDDLE, HINT_AT, HINT_SIZE);
    hint.bold = false;
    // MainMenu keeps the hint label too, so the text set here is only the starting one.
    menu.hintLabel = &hint;
    return out;
}

}  // namespace tr::menu_scene
