/*
 * Builds the level row for the saved game type: one card per level on a horizontally scrolled
 * strip, with a heading, arrows, a Back button, an alert panel and the goal text. The
 * LevelSelection component on the canvas is given pointers to these parts, and the callbacks go
 * through it. One MenuFocus collects the buttons as they are built, level cards first and then the
 * controls. The row and the goal text share one OrientationLayout, which moves them up on tall
 * screens.
 */
#include "scenes/level_selection_scene.h"

#include "content/library.h"
#include "menus/button_responder_level.h"
#include "menus/help_screen.h"
#include "menus/level_selection.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/orientation_layout.h"
#include "ui/save_notice.h"
#include "ui/scroll_row.h"

namespace tr {
namespace {

using scenes::uiElement;
using scenes::uiImage;
using scenes::uiLabel;

// The row: buttons BUTTON_SPACING apart, a margin before the first.
constexpr float BUTTON_SPACING = 230;
constexpr float ROW_MARGIN = 20;
constexpr float ROW_HEIGHT = 380;
constexpr float ROW_Y = 10;
constexpr eng::Vec2 PLATE_SIZE{200, 250};
constexpr float PLATE_Y = 40;
constexpr eng::Vec2 LEVEL_HEADING_POSITION{0, 90};
constexpr eng::Vec2 LEVEL_HEADING_SIZE{190, 44};
constexpr int LEVEL_HEADING_FONT = 30;
constexpr eng::Vec2 BADGE_POSITION{0, -25};
constexpr float BADGE_SIDE = ButtonResponderLevel::BADGE_SIZE;
// The record line sits between the badge and the card's lower edge.
constexpr eng::Vec2 RECORD_POSITION{0, -97};
constexpr eng::Vec2 RECORD_SIZE{190, 44};
constexpr int RECORD_FONT = 17;
constexpr eng::Vec2 VIDEO_POSITION{0, -165};
// The video button hangs below the card: the card's lower edge is 125 under its middle, and the
// button reaches from 140 to 190 under it. With the card raised by PLATE_Y it ends 150 below the
// row's middle, inside the 190 that half of ROW_HEIGHT gives.
constexpr eng::Vec2 VIDEO_SIZE{190, 50};
const eng::Color LOCKED_HEADING = eng::Color::white();

constexpr eng::Vec2 HEADING_POSITION{0, -60};
constexpr eng::Vec2 HEADING_SIZE{700, 64};
constexpr int HEADING_FONT = 40;
constexpr eng::Vec2 BACK_POSITION{120, 60};
constexpr eng::Vec2 BACK_SIZE{180, 70};
constexpr float ARROW_GAP = 80;
constexpr eng::Vec2 ARROW_SIZE{100, 70};
constexpr float ARROW_Y = 60;
// The arrows move by whole cards, so a row that starts aligned to a card stays aligned after a
// full step.
constexpr int ARROW_STEP_LEVELS = 3;
constexpr eng::Vec2 ALERT_SIZE{380, 110};
constexpr int ALERT_FONT = 26;
// The game type's goal, between the row and the buttons, wrapped at spaces. The box spans the
// screen less a margin each side and holds four lines, more than the longest goal takes on a
// portrait phone.
constexpr float TIPS_Y = 158;
constexpr float TIP_MARGIN = 40;
constexpr int TIP_FONT = 22;
constexpr float TIP_LINES = 4;
constexpr float TIP_LINE_HEIGHT = 1.2f;  // of the font size
// A portrait phone has height to spare: the row hangs just under the heading and the goal just
// under the row, instead of the row in the middle with an empty band above it.
constexpr eng::Vec2 TOP{0.5f, 1};
constexpr eng::Vec2 TALL_ROW_AT{0, -285};
constexpr eng::Vec2 TALL_TIPS_AT{0, -555};
const eng::Color TIP_COLOUR = eng::Color::rgba8(200, 215, 240);

// Returns the canvas's layout, adding it on first use, so that the row and the tips register with
// the same one whichever is built first.
OrientationLayout& layoutOf(eng::GameObject& ui) {
    if (auto* layout = ui.getComponent<OrientationLayout>()) return *layout;
    return ui.addComponent<OrientationLayout>();
}

// Builds the card of level n, counted from 1, and gives its ButtonResponderLevel the parts it
// works on. The card's middle is half a spacing into its cell: level 1 is at 20 + 230 * 0.5 = 135
// and level 2 at 365.
void levelButton(eng::GameObject& row, int n, MenuFocus& keys) {
    const float x = ROW_MARGIN + BUTTON_SPACING * (static_cast<float>(n) - 0.5f);
    eng::Image& plate = uiImage(row, "Level" + std::to_string(n), scenes::CARD_PLATE, {0, 0.5f},
                                {x, PLATE_Y}, PLATE_SIZE);
    plate.rounded = true;
    eng::GameObject& obj = plate.gameObject();
    auto& button = obj.addComponent<ButtonResponderLevel>();
    button.buttonNumber = n;
    // Set before the lock element is built, because that element takes its texture from this
    // field.
    button.lockPicture = content::lockIcon();
    button.badgePosition = BADGE_POSITION;
    eng::Label& heading = uiLabel(obj, "Heading", "Level " + std::to_string(n), LEVEL_HEADING_FONT,
                                  scenes::MIDDLE, LEVEL_HEADING_POSITION, LEVEL_HEADING_SIZE);
    heading.color = LOCKED_HEADING;
    button.headingLabel = &heading;
    // The lock sits where the badge goes, at the same position and size, so either one fills the
    // same spot on the card.
    eng::GameObject& lock =
        uiElement(obj, "LockedSet", scenes::MIDDLE, BADGE_POSITION, eng::Vec2(BADGE_SIDE));
    lock.addComponent<eng::Picture>().texture = button.lockPicture;
    button.lockedSet = &lock;
    eng::Label& record =
        uiLabel(obj, "Record", "", RECORD_FONT, scenes::MIDDLE, RECORD_POSITION, RECORD_SIZE);
    record.bold = false;
    button.recordLabel = &record;
    eng::Ref<ButtonResponderLevel> self = &button;
    ActionButton& video = scenes::menuButton(obj, "WatchVideo", "Watch video", scenes::MIDDLE,
                                             VIDEO_POSITION, VIDEO_SIZE, [self] {
                                                 if (self) self->WatchVideoAd();
                                             });
    button.watchVideoButton = &video.gameObject();
    // The card goes into the focus list just before its own video button, which keeps the two
    // together in the order of the keys.
    keys.add(button);
    keys.add(video);
}

// Builds a view as wide as the canvas and, inside it, the longer strip that holds the cards. The
// ScrollRow sits on the view and moves the strip; the screen keeps both, together with the spacing
// it needs to relate a level to a scroll distance.
eng::GameObject& buildRow(eng::GameObject& ui, LevelSelection& screen, MenuFocus& keys) {
    eng::GameObject& view = uiElement(ui, "LevelRow", {0, 0.5f}, {0, ROW_Y}, {0, ROW_HEIGHT});
    eng::RectTransform& viewRect = eng::rectOf(view);
    // With the anchors at the left and right edges, the width of 0 given above means the full
    // width of the parent.
    viewRect.anchorMin = {0, 0.5f};
    viewRect.anchorMax = {1, 0.5f};
    layoutOf(ui).place(viewRect, {0.5f, 0.5f}, {0, ROW_Y}, TOP, TALL_ROW_AT);
    // One margin on each side of LEVEL_COUNT cells. The last card's cell ends at 20 + 230 *
    // LEVEL_COUNT, so a margin of 20 is left after it.
    const float width = ROW_MARGIN * 2 + BUTTON_SPACING * LEVEL_COUNT;
    eng::GameObject& row = uiElement(view, "Levels", {0, 0.5f}, {0, 0}, {width, ROW_HEIGHT});
    // The strip hangs from its left end, so position 0 shows level 1 at the view's left edge,
    // whatever the strip's length.
    eng::rectOf(row).pivot = {0, 0.5f};
    for (int n = FIRST_LEVEL; n <= LEVEL_COUNT; ++n) levelButton(row, n, keys);
    auto& scroll = view.addComponent<ScrollRow>();
    scroll.content = &eng::rectOf(row);
    scroll.contentWidth = width;
    screen.scrollRect = &eng::rectOf(row);
    screen.scrollView = &scroll;
    screen.buttonSpacing = BUTTON_SPACING;
    return view;
}

void buildControls(eng::GameObject& ui, LevelSelection& screen, MenuFocus& keys) {
    eng::Ref<LevelSelection> s = &screen;
    // Used as the arrows' availability test: they can be used only while the screen exists and its
    // animationFlag is 0.
    auto idle = [s] { return s && s->animationFlag == 0; };
    auto slide = [s](float units) {
        if (s && s->scrollView) s->scrollView->slideBy(units);
    };
    // A step is 230 * 3 = 690 units. The left arrow passes it as positive and the right arrow as
    // negative, because the strip itself moves right to bring in earlier levels.
    const float page = BUTTON_SPACING * ARROW_STEP_LEVELS;
    keys.add(scenes::menuButton(ui, "Back", "Back", {0, 0}, BACK_POSITION, BACK_SIZE, [s] {
        if (s) s->LoadFirstScene();
    }));
    ActionButton& left = scenes::menuButton(ui, "ScrollLeft", "<", {0.5f, 0}, {-ARROW_GAP, ARROW_Y},
                                            ARROW_SIZE, [slide, page] { slide(page); });
    left.available = idle;
    keys.add(left);
    ActionButton& right =
        scenes::menuButton(ui, "ScrollRight", ">", {0.5f, 0}, {ARROW_GAP, ARROW_Y}, ARROW_SIZE,
                           [slide, page] { slide(-page); });
    right.available = idle;
    keys.add(right);
}

// The panel is centred at the row's wide position, and its label has the panel's full size. The
// screen gets the rectangle and the label, whose text starts empty.
void buildAlert(eng::GameObject& ui, LevelSelection& screen) {
    eng::Image& panel =
        uiImage(ui, "Alert", scenes::CARD_PLATE, scenes::MIDDLE, {0, ROW_Y}, ALERT_SIZE);
    panel.rounded = true;
    eng::Label& text = uiLabel(panel.gameObject(), "AlertText", "", ALERT_FONT, scenes::MIDDLE,
                               {0, 0}, ALERT_SIZE);
    screen.alert = &eng::rectOf(panel.gameObject());
    screen.alertLabel = &text;
}

void buildTips(eng::GameObject& ui) {
    // The goal is read once, while the scene is being built, so the game type must be in the store
    // before this scene loads.
    const std::string goal =
        HelpScreen::goalOf(toGameType(eng::SavedStore::getInt(keys::GAME_TYPE)));
    // The negative width goes with the stretched anchors set below: the box is the canvas width
    // less 40 on each side. Its height is 22 * 1.2 * 4 = 105.6, so around y = 158 its lower edge
    // stays near 105, above the buttons, which end at 95.
    eng::Label& tips = uiLabel(ui, "Tips", goal, TIP_FONT, eng::Vec2(0.5f, 0), eng::Vec2(0, TIPS_Y),
                               eng::Vec2(-2 * TIP_MARGIN, TIP_FONT * TIP_LINE_HEIGHT * TIP_LINES));
    eng::RectTransform& rect = eng::rectOf(tips.gameObject());
    rect.anchorMin = eng::Vec2(0, 0);
    rect.anchorMax = eng::Vec2(1, 0);
    layoutOf(ui).place(rect, eng::Vec2(0.5f, 0), eng::Vec2(0, TIPS_Y), TOP, TALL_TIPS_AT);
    tips.bold = false;
    tips.color = TIP_COLOUR;
}

}  // namespace

void buildLevelSelectionScreen() {
    createSoundBase();
    scenes::backdropCamera();
    eng::GameObject& ui = scenes::canvas("LevelCanvas", 10);
    auto& screen = ui.addComponent<LevelSelection>();
    // The order matters to whoever indexes the list: the star is at 0 and medal k at index k.
    screen.badgeImages = {content::icon("star"), content::medal(1), content::medal(2),
                          content::medal(3)};
    screen.heading =
        &uiLabel(ui, "Heading", "", HEADING_FONT, {0.5f, 1}, HEADING_POSITION, HEADING_SIZE);
    scenes::titleGradient(screen.heading->gameObject());
    auto& keys = ui.addComponent<MenuFocus>();
    // The screen gets the focus list before the buttons are added; they join the same object
    // through the reference passed on.
    screen.menuFocus = &keys;
    buildRow(ui, screen, keys);
    buildControls(ui, screen, keys);
    buildAlert(ui, screen);
    buildTips(ui);
    SaveNotice::build(ui);
    screen.loading = &scenes::loadingOverlay(ui);
}

}  // namespace tr
