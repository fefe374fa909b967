/*
 * Assembles the game-over layer as a tree of plates, labels and pictures, and hands pointers to
 * them to RaceComplete. buildGameOver adds the screen, layout and focus components to the canvas
 * first, then builds the table and the result block under one content object. The builders below
 * it store each piece the screen needs in its fields as they go. Buttons join the menu focus as
 * they are made, so the focus has to be linked to the screen before the block is built.
 */
#include "scenes/race/game_over.h"

#include <string>

#include "content/library.h"
#include "hud/rank_pallets_manager.h"
#include "race/replay_playback.h"
#include "results/button_responder_complete.h"
#include "results/completion_layout.h"
#include "results/race_complete.h"
#include "results/record_line.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/save_notice.h"
#include "ui/ui_fade_in.h"

namespace tr::race_scene {
namespace {

using scenes::MIDDLE;
using scenes::uiElement;
using scenes::uiImage;
using scenes::uiLabel;

// Higher than the help card's layer, which is at 12, so the results cover it.
constexpr int GAME_OVER_ORDER = 20;
const eng::Color BACKDROP{0, 0, 0, 0.6f};
const eng::Color PANEL{0.05f, 0.06f, 0.09f, 0.85f};
const eng::Color STRIP{0.12f, 0.13f, 0.16f, 0.9f};
const eng::Color PLATE{0.95f, 0.6f, 0.1f, 0.95f};
const eng::Color VIDEO_PLATE{0.2f, 0.55f, 0.95f, 0.95f};
// The glow fades in from nothing and keeps gaining alpha, so it ends as this: a warm gold on
// a soft round dot, brightest behind the medal and gone at its edge.
const eng::Color HALO{1, 0.8f, 0.3f, 1};
constexpr int TITLE_FONT = 40;
constexpr float HALO_FADE_SECONDS = 0.8f;

// The finishing table: 16 rows from the top, each a strip with position, flag, name and time.
constexpr eng::Vec2 TABLE_SIZE{560, 560};
constexpr float ROW_STEP = 34;
// Centres 16 rows on the table: 34 × 7.5 = 255 for the first, and 255 - 15 × 34 = -255 for the
// last. With strips 30 high the outer edges reach 270, inside the table's half height of 280.
// Changing the row count means changing the 7.5, which is half of 16 - 1.
constexpr float FIRST_ROW_Y = ROW_STEP * 7.5f;
constexpr eng::Vec2 STRIP_SIZE{548, 30};
constexpr int ROW_FONT = 20;
// Columns are centres measured from the strip's middle. Number covers -268 to -228, flag -223 to
// -187, name -180 to 120 and time 145 to 265, so widening one can run it into its neighbour or
// past the strip's edge at 274.
constexpr float NUMBER_X = -248;
constexpr float NUMBER_WIDTH = 40;
constexpr float FLAG_X = -205;
constexpr eng::Vec2 FLAG_SIZE{36, 22};
constexpr float NAME_X = -30;
constexpr float NAME_WIDTH = 300;
constexpr float TIME_X = 205;
constexpr float TIME_WIDTH = 120;

// The result block, its badge at the block's centre.
constexpr eng::Vec2 BLOCK_SIZE{460, 600};
constexpr float HEADER_Y = 255;
constexpr int HEADER_FONT = 50;
constexpr float OUTCOME_Y = 205;
constexpr int OUTCOME_FONT = 28;
constexpr float POSITION_Y = 145;
constexpr int POSITION_FONT = 36;
constexpr float TIME_Y = 100;
constexpr int FIGURE_FONT = 26;
constexpr float BADGE_SIZE = 110;
constexpr float HALO_SIZE = 240;
constexpr float RIBBON_SIZE = 40;
constexpr float BEST_Y = -110;
constexpr eng::Vec2 LINE_SIZE{440, 40};
constexpr eng::Vec2 PROMPT_SIZE{300, 54};
constexpr float PROMPT_Y = -165;
constexpr eng::Vec2 RETRY_SIZE{220, 48};
constexpr float RETRY_Y = -225;
// With "Watch replay" offered, it and Retry share Retry's row.
constexpr eng::Vec2 PAIR_SIZE{210, 48};
// Plates 210 wide centred at -115 and 115 cover -220 to -10 and 10 to 220, leaving a gap of 20 and
// staying inside the block's half width of 230.
constexpr float PAIR_X = 115;
constexpr eng::Vec2 VIDEO_SIZE{420, 44};
constexpr float VIDEO_Y = -280;
constexpr int BUTTON_FONT = 26;
constexpr int VIDEO_FONT = 20;
// "New record!" stands right of the badge, clear of it even at the target games' larger size.
constexpr eng::Vec2 NEW_RECORD_AT{153, 0};
// Centred at 153, the label spans 85 to 221: 30 clear of the badge's edge at 55, and 9 short of
// the panel's edge at 230.
constexpr eng::Vec2 NEW_RECORD_SIZE{136, 40};
constexpr int NEW_RECORD_FONT = 20;
const eng::Color NEW_RECORD{1, 0.85f, 0.2f, 1};
constexpr eng::Vec2 LOADING_ANCHOR{1, 0};
constexpr eng::Vec2 LOADING_POSITION{-110, 30};

eng::Picture& uiPicture(eng::GameObject& parent, const std::string& name, eng::Vec2 position,
                        eng::Vec2 size, eng::TexturePtr texture) {
    auto& picture = uiElement(parent, name, MIDDLE, position, size).addComponent<eng::Picture>();
    picture.texture = std::move(texture);
    return picture;
}

// Fills slot i of the screen's parallel arrays, so one index reaches the strip, flag, name and
// time of the same row. Object names and the printed position count from 1: i = 0 makes "Strip1"
// showing 1. The cells are children of the strip and so move and hide with it.
void buildRow(RaceComplete& screen, eng::GameObject& table, int i) {
    const std::string n = std::to_string(i + 1);
    const auto row = static_cast<size_t>(i);
    const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(i);
    eng::Image& strip = uiImage(table, "Strip" + n, STRIP, MIDDLE, eng::Vec2(0, y), STRIP_SIZE);
    strip.rounded = true;
    screen.imgStrips[row] = &strip;
    eng::GameObject& s = strip.gameObject();
    const float h = STRIP_SIZE.y;
    uiLabel(s, "Number" + n, n, ROW_FONT, MIDDLE, eng::Vec2(NUMBER_X, 0),
            eng::Vec2(NUMBER_WIDTH, h));
    // The flag starts with no texture, just as the name and time start with placeholder texts; the
    // stored pointers let the screen fill them in.
    screen.rwFlags[row] = &uiPicture(s, "Flag" + n, eng::Vec2(FLAG_X, 0), FLAG_SIZE, nullptr);
    eng::Label& name = uiLabel(s, "Name" + n, RankPalletsManager::EMPTY_NAME, ROW_FONT, MIDDLE,
                               eng::Vec2(NAME_X, 0), eng::Vec2(NAME_WIDTH, h));
    name.alignment = eng::TextAlign::MiddleLeft;
    screen.playerNameLabels[row] = &name;
    eng::Label& time = uiLabel(s, "Time" + n, RaceComplete::NO_TIME_TEXT, ROW_FONT, MIDDLE,
                               eng::Vec2(TIME_X, 0), eng::Vec2(TIME_WIDTH, h));
    time.alignment = eng::TextAlign::MiddleRight;
    screen.timeLabels[row] = &time;
}

eng::GameObject& buildTable(RaceComplete& screen, eng::GameObject& content) {
    eng::Image& table = uiImage(content, "Table", PANEL, MIDDLE, eng::Vec2(0), TABLE_SIZE);
    table.rounded = true;
    for (int i = 0; i < RaceComplete::ROWS; ++i) buildRow(screen, table.gameObject(), i);
    // Pushed in order, so an index into flagImages is the same number content::flag takes.
    for (int i = 0; i < content::FLAG_COUNT; ++i) screen.flagImages.push_back(content::flag(i));
    return table.gameObject();
}

// Makes a plate centred across the block with its label and responder. The plate joins the focus
// only if screen.menuFocus is already set; otherwise it is left out without any error. The order
// of calls is therefore also the order in which the focus receives the buttons.
ButtonResponderComplete& button(RaceComplete& screen, eng::GameObject& block,
                                const std::string& name, const std::string& text, float y,
                                eng::Vec2 size, eng::Color color, int font, int role) {
    eng::Image& plate = uiImage(block, name, color, MIDDLE, eng::Vec2(0, y), size);
    plate.rounded = true;
    uiLabel(plate.gameObject(), name + "Label", text, font, MIDDLE, eng::Vec2(0), size);
    auto& b = plate.gameObject().addComponent<ButtonResponderComplete>();
    b.buttonNumber = role;
    b.screen = &screen;
    if (screen.menuFocus) screen.menuFocus->add(b);
    return b;
}

// A label inside its own row object, so the screen can hide the row as a whole.
eng::Label& lineInRow(eng::GameObject& block, const std::string& name, float y, int font) {
    // The row carries the height and the label sits at its centre. Callers keep the label, so
    // hiding the whole line means going to the label's parent.
    eng::GameObject& row = uiElement(block, name + "Row", MIDDLE, eng::Vec2(0, y), LINE_SIZE);
    return uiLabel(row, name, "", font, MIDDLE, eng::Vec2(0), LINE_SIZE);
}

// The halo is made before the badge so that it lies behind the medal; swapping the two would put
// the glow on top.
void buildBadge(RaceComplete& screen, eng::GameObject& block) {
    eng::Picture& halo =
        uiPicture(block, "WinEffect", eng::Vec2(0), eng::Vec2(HALO_SIZE), content::particle());
    halo.color = HALO;
    screen.wineffect = &halo.gameObject();
    // The glow comes up when the win shows it.
    auto& glow = halo.gameObject().addComponent<UIFadeIn>();
    glow.shouldRotate = false;
    glow.duration = HALO_FADE_SECONDS;
    halo.gameObject().setActive(false);
    // Places count from 1 and the array from 0: the medal for place 1 goes into slot 0.
    for (int place = 1; place <= RaceComplete::BADGES; ++place)
        screen.badgeImages[static_cast<size_t>(place - 1)] = content::medal(place);
    eng::Picture& badge =
        uiPicture(block, "Badge", eng::Vec2(0), eng::Vec2(BADGE_SIZE), content::medal(1));
    // A child of the badge, centred on its lower edge at -55, so it follows the medal wherever
    // that moves.
    uiPicture(badge.gameObject(), "Ribbon", eng::Vec2(0, -BADGE_SIZE / 2), eng::Vec2(RIBBON_SIZE),
              content::icon("star"));
    screen.rwBadge = &badge;
}

void buildPrompts(RaceComplete& screen, eng::GameObject& block) {
    using R = ButtonResponderComplete;
    // This plate and the next have the same spot, size and role and differ only in text and name.
    // Both are left active here, so the screen has to show no more than one of them at a time.
    screen.nextLevel = &button(screen, block, "NextLevel", "Next level", PROMPT_Y, PROMPT_SIZE,
                               PLATE, BUTTON_FONT, R::CONTINUE)
                            .gameObject();
    screen.tapToContinue = &button(screen, block, "TapToContinue", "Continue", PROMPT_Y,
                                   PROMPT_SIZE, PLATE, BUTTON_FONT, R::CONTINUE)
                                .gameObject();
    // Asked once, while building: the answer settles the row's layout for as long as this layer
    // lives. When it is false, watchReplayButton is not assigned here.
    const bool replay = ReplayPlayback::offered();
    ButtonResponderComplete& retry =
        button(screen, block, "Retry", "Retry", RETRY_Y, replay ? PAIR_SIZE : RETRY_SIZE, PLATE,
               BUTTON_FONT, R::RETRY);
    if (replay) {
        // button() places every plate at x = 0, so the pair is moved apart afterwards; without
        // these shifts the two would lie on top of each other.
        eng::rectOf(retry.gameObject()).anchoredPosition.x = -PAIR_X;
        screen.watchReplayButton = &button(screen, block, "WatchReplay", "Watch replay", RETRY_Y,
                                           PAIR_SIZE, PLATE, BUTTON_FONT, R::WATCH_REPLAY)
                                        .gameObject();
        eng::rectOf(*screen.watchReplayButton).anchoredPosition.x = PAIR_X;
    }
    screen.watchVideoButton =
        &button(screen, block, "WatchVideo", "Watch a video: unlock the next level", VIDEO_Y,
                VIDEO_SIZE, VIDEO_PLATE, VIDEO_FONT, R::WATCH_VIDEO)
             .gameObject();
    // Hidden after joining the focus, so the focus already holds it if the screen shows it later.
    screen.watchVideoButton->setActive(false);
}

// Children are placed from the block's centre, with positive y upwards, from the header at 255
// down to the video button at -280. The screen's pointers are set along the way.
eng::GameObject& buildBlock(RaceComplete& screen, eng::GameObject& content) {
    eng::Image& panel = uiImage(content, "RightContent", PANEL, MIDDLE, eng::Vec2(0), BLOCK_SIZE);
    panel.rounded = true;
    eng::GameObject& block = panel.gameObject();
    screen.rightContent = &block;
    screen.headerLabel =
        &uiLabel(block, "Header", "", HEADER_FONT, MIDDLE, eng::Vec2(0, HEADER_Y), LINE_SIZE);
    scenes::titleGradient(screen.headerLabel->gameObject());
    screen.outcomeLabel =
        &uiLabel(block, "Outcome", "", OUTCOME_FONT, MIDDLE, eng::Vec2(0, OUTCOME_Y), LINE_SIZE);
    screen.positionLabel = &lineInRow(block, "Position", POSITION_Y, POSITION_FONT);
    screen.timeLabel = &lineInRow(block, "TimeTaken", TIME_Y, FIGURE_FONT);
    buildBadge(screen, block);
    eng::Label& record = uiLabel(block, "NewRecord", NEW_RECORD_TEXT, NEW_RECORD_FONT, MIDDLE,
                                 NEW_RECORD_AT, NEW_RECORD_SIZE);
    record.color = NEW_RECORD;
    // The text is fixed, so the screen only needs to switch this object on for a record.
    record.gameObject().setActive(false);
    screen.newRecordBanner = &record.gameObject();
    screen.bestTimeLabel = &lineInRow(block, "BestTime", BEST_Y, FIGURE_FONT);
    buildPrompts(screen, block);
    return block;
}

}  // namespace

eng::GameObject& buildGameOver() {
    eng::GameObject& over = scenes::canvas("GameOverCanvas", GAME_OVER_ORDER);
    // The screen first: its start step hides the table before the layout's start step fits
    // the rest, and both come before the buttons measure themselves.
    auto& screen = over.addComponent<RaceComplete>();
    auto& layout = over.addComponent<CompletionLayout>();
    auto& focus = over.addComponent<MenuFocus>();
    // Capturing the screen by reference works because it and the focus are components of the same
    // canvas object.
    focus.onBack = [&screen] { screen.GoToLevels(); };
    // Must come before buildBlock, whose buttons look for the focus here.
    screen.menuFocus = &focus;
    scenes::uiFill(over, "Backdrop").addComponent<eng::Image>().color = BACKDROP;
    // A point of zero size at the screen's middle: everything inside is placed from there and can
    // be moved or scaled as one.
    eng::GameObject& content = uiElement(over, "Content", MIDDLE, eng::Vec2(0), eng::Vec2(0));
    screen.levelLabel =
        &uiLabel(content, "LevelTitle", "", TITLE_FONT, MIDDLE, eng::Vec2(0), eng::Vec2(600, 56));
    layout.content = &content;
    layout.levelTitle = &screen.levelLabel->gameObject();
    // Table and block are both built at the centre, one over the other. The layout gets both
    // objects and their design sizes so that it can arrange them.
    layout.table = &buildTable(screen, content);
    layout.rightContent = &buildBlock(screen, content);
    layout.tableSize = TABLE_SIZE;
    layout.blockSize = BLOCK_SIZE;
    SaveNotice::build(over);
    // Hung on the canvas instead of the content, so it keeps to the bottom right corner whatever
    // the layout does with the rest.
    eng::Label& loading = uiLabel(over, "Loading", "Loading...", FIGURE_FONT, LOADING_ANCHOR,
                                  LOADING_POSITION, eng::Vec2(200, 40));
    screen.loading = &loading.gameObject();
    return over;
}

}  // namespace tr::race_scene
