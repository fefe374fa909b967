/*
 * Builds the level screen and chooses between its two forms. buildLevelScreenOfFlow clears the
 * scene and asks levelFlow() which builder to run. buildLevelBoard lays out the backdrop, the
 * strip of pages, the arrows and Back, then gives LevelsManager references to these parts, the
 * level pictures and two templates whose builders are buildPage and buildFadeLabel. Objects
 * created later are drawn over earlier ones, so the order of creation is also the layering. One
 * MenuFocus, shared with the board, covers the arrows, the pages and Back.
 */
#include "scenes/level_board_scene.h"

#include "content/circuit_picture.h"
#include "content/library.h"
#include "menus/board_button.h"
#include "menus/button_responder_levels.h"
#include "menus/level_board.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "progress/level_flow.h"
#include "race/level_data.h"
#include "race/sound_base.h"
#include "scenes/level_selection_scene.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/save_notice.h"
#include "ui/ui_fade_out.h"

namespace tr {
namespace {

using scenes::canvas;
using scenes::MIDDLE;
using scenes::uiElement;
using scenes::uiFill;
using scenes::uiImage;
using scenes::uiLabel;

// A page fits a portrait phone's 720-unit-wide canvas with the arrows beside it, and a landscape
// screen's 720 units of height between the heading and the back button.
constexpr eng::Vec2 PAGE_SIZE{460, 440};
// Width of the rim left on each side: the inner background is 460 - 12 = 448 by 440 - 12 = 428.
constexpr float OUTLINE = 6;
// The caption, the level's number and the map stack down from the page's top without
// touching.
constexpr eng::Vec2 CAPTION_AT{0, 200};
constexpr eng::Vec2 CAPTION_SIZE{200, 28};
constexpr eng::Vec2 NUMBER_AT{0, 160};
constexpr eng::Vec2 NUMBER_SIZE{200, 52};
// Serves both as the size on screen and as the size given to content::circuitPicture, so the two
// change together.
constexpr float MAP_PICTURE = 210;
constexpr eng::Vec2 MAP_AT{0, 28};
constexpr float BADGE = 52;
// Leaves 14 units between badges 52 wide.
constexpr float BADGE_STEP = 66;
constexpr float BADGE_Y = -110;
constexpr float SCORE_Y = -166;
// The record line under the score, inside the page's outline.
constexpr float RECORD_Y = -199;
constexpr eng::Vec2 RECORD_SIZE{PAGE_SIZE.x - 40, 26};
constexpr int RECORD_FONT = 18;
constexpr eng::Vec2 ARROW_SIZE{64, 90};
// An arrow spans 268 to 332 from the centre: clear of the page's edge at 230 and inside the 360 of
// half a 720-unit canvas.
constexpr float ARROW_X = 300;
constexpr eng::Vec2 BACK_SIZE{180, 56};
constexpr float BACK_Y = 44;
constexpr float LOCK_ICON = 80;
// The theme's lock sits in the bottom right corner, clear of the heading, the pages and Back.
constexpr eng::Vec2 LOCK_CORNER{1, 0};
// Measured from the corner, so the negative x moves the icon left and the positive y moves it up,
// into the screen.
constexpr eng::Vec2 LOCK_AT{-70, 60};
const eng::Color BACKDROP = eng::Color::rgba8(18, 24, 44);
const eng::Color THEME_TINT = eng::Color(0.55f, 0.55f, 0.62f, 1);
const eng::Color VEIL = eng::Color(0, 0, 0, 0.45f);
const eng::Color PAGE_OPEN = eng::Color::rgba8(26, 40, 74, 235);
const eng::Color PAGE_LOCKED = eng::Color::rgba8(50, 50, 56, 235);
const eng::Color BADGE_UNLIT = eng::Color(1, 1, 1, 0.18f);
const eng::Color STAR_GOLD = eng::Color::rgba8(255, 210, 60);
const eng::Color PLATE = eng::Color::rgba8(40, 110, 200);
const eng::Color HINT = eng::Color(1, 1, 1, 0.75f);
const eng::Color POP_UP = eng::Color::rgba8(255, 200, 120);

// Sets up the parts of one page on a root made by the caller and stores a pointer to each part
// that changes in ButtonResponderLevels. The level number, the record and the map picture stay
// blank here, and the badges start unlit, because no level is known yet.
void buildPage(eng::GameObject& root) {
    eng::rectOf(root).sizeDelta = PAGE_SIZE;
    // The root's own image fills the whole page; the smaller background on top of it leaves just
    // the rim visible as the outline.
    auto& outline = root.addComponent<eng::Image>();
    outline.rounded = true;
    auto& page = root.addComponent<ButtonResponderLevels>();
    page.scaleOnHold = false;
    page.outline = &outline;
    // Must stay the first child: created later, it would cover the texts and pictures.
    page.mapBg = &uiImage(root, "MapBg", PAGE_OPEN, MIDDLE, eng::Vec2(0),
                          PAGE_SIZE - eng::Vec2(2 * OUTLINE));
    page.mapBg->rounded = true;
    eng::Label& caption = uiLabel(root, "Caption", "LEVEL", 20, MIDDLE, CAPTION_AT, CAPTION_SIZE);
    caption.color = HINT;
    page.levelNumberLabel = &uiLabel(root, "LevelNumber", "", 44, MIDDLE, NUMBER_AT, NUMBER_SIZE);
    page.mapIcon =
        &uiImage(root, "MapIcon", eng::Color::white(), MIDDLE, MAP_AT, eng::Vec2(MAP_PICTURE));
    // Index 0 is the left badge: the offsets come out as -66, 0 and 66.
    for (int i = 0; i < 3; ++i) {
        eng::Image& badge = uiImage(root, "Badge" + std::to_string(i), BADGE_UNLIT, MIDDLE,
                                    eng::Vec2(BADGE_STEP * static_cast<float>(i - 1), BADGE_Y),
                                    eng::Vec2(BADGE), content::icon("nomedal"));
        page.badgeIcons[i] = &badge;
    }
    // The score and its star share this parent, so hiding it hides both at once.
    eng::GameObject& scores =
        uiElement(root, "ScoreSet", MIDDLE, eng::Vec2(0, SCORE_Y), eng::Vec2(PAGE_SIZE.x - 40, 44));
    page.scoreLabelSet = &scores;
    page.scoreLabel = &uiLabel(scores, "Score", "0", 30, MIDDLE, eng::Vec2(0), eng::Vec2(240, 44));
    // The score's box ends at 120 and the star begins at 122, so a long score does not run under
    // it.
    page.fullScoreStar = &uiImage(scores, "FullScoreStar", STAR_GOLD, MIDDLE, eng::Vec2(140, 0),
                                  eng::Vec2(36), content::icon("star"))
                              .gameObject();
    // A child of the page and not of the score set, so hiding the score leaves the record line as
    // it is.
    eng::Label& record =
        uiLabel(root, "Record", "", RECORD_FONT, MIDDLE, eng::Vec2(0, RECORD_Y), RECORD_SIZE);
    record.bold = false;
    record.color = HINT;
    page.recordLabel = &record;
    // Covers -90 to -190, the same area as the badges and the score, so showing both at once would
    // draw one over the other.
    eng::GameObject& lockedSet =
        uiElement(root, "LockedSet", MIDDLE, eng::Vec2(0, -140), eng::Vec2(PAGE_SIZE.x - 40, 100));
    uiLabel(lockedSet, "Locked", "Locked", 32, MIDDLE, eng::Vec2(0, 10), eng::Vec2(300, 44));
    eng::Label& hint = uiLabel(lockedSet, "Hint", "Finish the level before on the podium", 18,
                               MIDDLE, eng::Vec2(0, -32), eng::Vec2(420, 30));
    hint.bold = false;
    hint.color = HINT;
    page.levelLockedSet = &lockedSet;
}

// Like buildPage, a builder for a template: it dresses a root it is given and hangs it from the
// bottom centre of its parent.
void buildFadeLabel(eng::GameObject& root) {
    auto& rt = eng::rectOf(root);
    rt.setAnchor(eng::Vec2(0.5f, 0));
    rt.sizeDelta = eng::Vec2(640, 40);
    auto& label = root.addComponent<eng::Label>();
    label.text = "Locked: finish the level before on the podium";
    label.fontSize = 24;
    label.bold = true;
    label.color = POP_UP;
    auto& fade = root.addComponent<UIFadeOut>();
    // UIFadeOut works on the label named here, so the label has to exist first.
    fade.txt = &label;
    fade.shouldRotate = false;
    fade.duration = 1.5f;
}

// Adds one sky and one map picture per level, in level order, so the entry for a level is at level
// - FIRST_LEVEL in both lists. It appends, so it must run once per board; a second run would
// double the lists.
void levelPictures(LevelsManager& board) {
    const LevelData& data = LevelData::get();
    for (int level = FIRST_LEVEL; level <= LEVEL_COUNT; ++level) {
        // A level without data still gets an entry in both lists, sky 0 and the lock icon.
        // Skipping it would shift the pictures of all later levels by one.
        const LevelInfo* info = data.level(level);
        board.themeTextures.push_back(content::skyTexture(info ? info->theme : 0));
        board.mapTextures.push_back(info ? content::circuitPicture(info->waypoints, MAP_PICTURE)
                                         : content::lockIcon());
    }
}

// Puts the button on the same object as its plate. Callers add the icon or the label as a child,
// which draws it over the plate.
BoardButton& boardButton(eng::GameObject& ui, const std::string& name, BoardButton::Role role,
                         eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size) {
    eng::Image& plate = uiImage(ui, name, PLATE, anchor, at, size);
    plate.rounded = true;
    auto& b = plate.gameObject().addComponent<BoardButton>();
    b.role = role;
    return b;
}

void buildStage() {
    eng::GameObject& cam = eng::createObject("BoardCamera");
    cam.addComponent<eng::Camera>().background = BACKDROP;
    cam.addComponent<eng::AudioListener>();
}

}  // namespace

// Expects an empty scene: it clears nothing itself, and buildLevelScreenOfFlow does so before
// calling it.
void buildLevelBoard() {
    createSoundBase();
    buildStage();
    eng::GameObject& ui = canvas("BoardCanvas", 10);
    // The focus has its own object on the canvas, apart from the board layer, because it also
    // serves the arrows and Back.
    eng::GameObject& keysObj = eng::createObject("BoardKeys", &ui);
    auto& keys = keysObj.addComponent<MenuFocus>();
    keys.onBack = [] { eng::Scenes::load("MainMenu"); };

    eng::Image& theme = uiImage(ui, "Theme", THEME_TINT, MIDDLE, eng::Vec2(0), eng::Vec2(0));
    // Anchors at 0 and 1 with a size of zero stretch the picture over the whole canvas, whatever
    // the screen's shape.
    eng::rectOf(theme.gameObject()).anchorMin = eng::Vec2(0);
    eng::rectOf(theme.gameObject()).anchorMax = eng::Vec2(1);
    // Created between the theme and the heading, so the veil darkens the picture but leaves the
    // heading and the pages bright.
    eng::GameObject& themeLock = uiFill(ui, "ThemeLock");
    themeLock.addComponent<eng::Image>().color = VEIL;
    uiImage(themeLock, "LockIcon", eng::Color::white(), LOCK_CORNER, LOCK_AT, eng::Vec2(LOCK_ICON),
            content::lockIcon());
    eng::Label& heading =
        uiLabel(ui, "Heading", "", 40, eng::Vec2(0.5f, 1), eng::Vec2(0, -50), eng::Vec2(640, 64));

    // Has to come before the arrows, which would otherwise lie under the pages.
    eng::GameObject& layer = uiFill(ui, "Board");
    eng::GameObject& stripObj = uiElement(layer, "Strip", MIDDLE, eng::Vec2(0), PAGE_SIZE);
    auto& board = stripObj.addComponent<LevelsManager>();
    board.theme = &theme;
    board.themeLock = &themeLock;
    board.heading = &heading;
    board.lockTexture = content::lockIcon();
    // The medal numbers run down as the index runs up: entry 0 is medal(3) and entry 2 is
    // medal(1).
    board.badgeTextures = {content::medal(3), content::medal(2), content::medal(1)};
    // The board gets both page colours; buildPage gives a page the open one to start with.
    board.mapOpenColor = PAGE_OPEN;
    board.mapBgColor = PAGE_LOCKED;
    board.borderColors = {eng::Color::rgba8(255, 196, 40), eng::Color::rgba8(80, 200, 255),
                          eng::Color::rgba8(120, 160, 255), eng::Color::rgba8(255, 110, 80)};
    // The builder is handed over here, not called, so everything a page needs must come from its
    // root, the constants and the content library.
    board.levelButtonTemplate = eng::Template("LevelPage", buildPage);
    board.fadeLabelTemplate = eng::Template("LockedLabel", buildFadeLabel);
    board.focusKeys = &keys;
    levelPictures(board);

    // The arrows sit in the gap between the middle page and its neighbours, drawn over both.
    BoardButton& previous = boardButton(ui, "PreviousPage", BoardButton::Role::PreviousPage, MIDDLE,
                                        eng::Vec2(-ARROW_X, 0), ARROW_SIZE);
    uiImage(previous.gameObject(), "Icon", eng::Color::white(), MIDDLE, eng::Vec2(0), eng::Vec2(48),
            content::icon("left"));
    // Added at once, before the board has pages, so it comes first in the key order.
    keys.add(previous);

    // The pages join the keys as the board creates them, between the two arrows.
    BoardButton& next = boardButton(ui, "NextPage", BoardButton::Role::NextPage, MIDDLE,
                                    eng::Vec2(ARROW_X, 0), ARROW_SIZE);
    uiImage(next.gameObject(), "Icon", eng::Color::white(), MIDDLE, eng::Vec2(0), eng::Vec2(48),
            content::icon("right"));
    BoardButton& back = boardButton(ui, "Back", BoardButton::Role::Back, eng::Vec2(0.5f, 0),
                                    eng::Vec2(0, BACK_Y), BACK_SIZE);
    uiLabel(back.gameObject(), "Label", "Back", 28, MIDDLE, eng::Vec2(0), BACK_SIZE);
    // Built before the loading cover, so the cover lies over the notice too.
    SaveNotice::build(ui);

    // Created last, so its dark veil covers the whole screen. It starts hidden, and the board
    // holds the reference for showing it.
    eng::GameObject& loadingBg = uiFill(ui, "Loading");
    loadingBg.addComponent<eng::Image>().color = eng::Color(0, 0, 0, 0.7f);
    uiLabel(loadingBg, "Label", "Loading...", 40, MIDDLE, eng::Vec2(0), eng::Vec2(400, 60));
    loadingBg.setActive(false);
    board.loadingBg = &loadingBg;
    // Next and Back are handed over in this order instead of being added to the keys here, where
    // they would come before the pages.
    board.afterPages = {&next, &back};
}

void buildLevelScreenOfFlow() {
    // Clears for both flows, and has to run before either builder creates its objects.
    scenes::freshMenuScene();
    if (levelFlow() == LevelFlow::Board)
        buildLevelBoard();
    else
        buildLevelSelectionScreen();
}

void registerLevelScreenScene() {
    // Both flows share this scene name. The flow is read when the scene is built, not at
    // registration, so a change of flow takes effect at the next load.
    eng::Scenes::registerScene("LevelSelection", buildLevelScreenOfFlow);
}

}  // namespace tr
