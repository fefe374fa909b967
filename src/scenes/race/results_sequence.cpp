/*
 * Builds the end-of-race screen: a canvas that takes the place of the game-over one held by the
 * race manager, with a heading, a coin balance, a medal, four score boxes and a row of buttons. No
 * result is worked out here; the builders make widgets with starting values and hand them to one
 * RaceCompletedStats component through its fields. That component is therefore added before the
 * widgets and passed by reference to the header, box, badge and button builders. Buttons act
 * through the number on their ButtonResponder, and two MenuFocus objects hold the key paths
 * through them.
 */
#include "scenes/race/results_sequence.h"

#include <array>

#include "content/library.h"
#include "hud/vu_text_updater.h"
#include "menus/button_responder.h"
#include "platform/scene.h"
#include "race/game_play.h"
#include "race/replay_playback.h"
#include "results/race_completed_stats.h"
#include "results/record_line.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/orientation_layout.h"
#include "ui/save_notice.h"

namespace tr::race_scene {
namespace {

using scenes::MIDDLE;
using scenes::uiImage;
using scenes::uiLabel;

// Drawn over the in-race layers, like the layer it replaces.
constexpr int GAME_OVER_ORDER = 20;
// Everything fits a 680 by 680 square of canvas units: a portrait phone's canvas is 720 wide,
// a landscape one's 720 high.
constexpr eng::Vec2 TOP{0.5f, 1};
constexpr eng::Vec2 BOTTOM{0.5f, 0};
constexpr eng::Vec2 BOX_SIZE{640, 86};
constexpr eng::Vec2 HEADING_AT{0, -50};
constexpr eng::Vec2 BALANCE_ICON_AT{-60, -115};
constexpr eng::Vec2 BALANCE_AT{40, -115};
// Subtracted from the wide offsets, so a positive y moves things down: the heading goes from -50
// to -95 and the balance from -115 to -160 below the top edge. A 720-high canvas has no room for
// this, as the balance would run into the first score box.
constexpr eng::Vec2 TALL_HEADER_DROP{0, 45};
// Four boxes stand evenly about the middle of the screen, at 150, 50, -50 and -150. Each is 86
// high, so a step of 100 leaves a gap of 14.
constexpr float BOX_TOP_Y = 150;
constexpr float BOX_STEP = 100;
constexpr eng::Vec2 ICON_SIZE{56, 56};
// The x values below are offsets from the centre of a box that spans -320 to 320. The icon takes
// -308 to -252, the caption -240 to 0, the score 50 to 170, the maximum 170 to 260 and the star
// 272 to 308, so widening one column means moving its neighbours.
constexpr float ICON_X = -280;
constexpr float CAPTION_X = -120;
constexpr eng::Vec2 CAPTION_SIZE{240, 76};
constexpr float SCORE_X = 110;
constexpr float MAXIMUM_X = 215;
constexpr float BEST_STAR_X = 290;
constexpr eng::Vec2 BAR_SIZE{220, 12};
constexpr float BAR_Y = -30;
// The medal spans -40 to 160 in height, the same middle area as the score boxes, so the two groups
// overlap if both are shown at full size in these places.
constexpr eng::Vec2 BADGE_AT{0, 60};
constexpr eng::Vec2 BADGE_SIZE{200, 200};
constexpr eng::Vec2 BUTTON_SIZE{200, 64};
constexpr float BUTTON_Y = 70;
constexpr float BUTTON_STEP = 220;
// With "Watch replay" at its right end the row holds four narrower buttons, still inside the
// 680 square.
constexpr float ROW_OF_FOUR_STEP = 172;
// Four buttons of 164 at a step of 172 leave gaps of 8 and fill exactly 680 units (4 * 172 - 8),
// so neither number can grow without leaving the square.
constexpr eng::Vec2 ROW_OF_FOUR_SIZE{164, 64};
constexpr int ROW_OF_FOUR_FONT = 20;
constexpr eng::Vec2 STAR_SIZE{26, 26};
constexpr eng::Vec2 COIN_SIZE{30, 30};
// "New record!" sits between the last score box and the buttons' row.
constexpr eng::Vec2 NEW_RECORD_AT{0, -225};
// On a 720-high canvas the banner spans -205 to -245 from the middle. The last box ends at -193
// and the buttons begin at -258, which leaves little more than 10 units on either side.
constexpr eng::Vec2 NEW_RECORD_SIZE{400, 40};
constexpr int NEW_RECORD_FONT = 30;
const eng::Color BACKDROP = eng::Color::rgba8(14, 20, 38);
const eng::Color BOX = eng::Color::rgba8(36, 46, 78);
const eng::Color BAR_BACK = eng::Color(0, 0, 0, 0.5f);
const eng::Color COIN_GOLD = eng::Color::rgba8(255, 200, 40);
const eng::Color FUEL_GREEN = eng::Color::rgba8(90, 210, 90);
const eng::Color PLATE = eng::Color::rgba8(40, 110, 200);
const eng::Color MAXIMUM = eng::Color(1, 1, 1, 0.7f);

// The parts of one score box that callers still need after it is built. It holds plain pointers to
// widgets that live in the scene, so copying a Box copies no widget.
struct Box {
    eng::GameObject* root;
    eng::Image* icon;
    eng::Label* caption;
    eng::Label* score;
};

// The index sets both the object's name and its height on the screen: index 2 gives "StatsBox2" at
// 150 - 100 * 2 = -50. The parts are children of the plate, so they move and hide with it.
Box scoreBox(eng::GameObject& layer, int index, const std::string& caption, eng::TexturePtr icon,
             eng::Color tint = eng::Color::white()) {
    const float y = BOX_TOP_Y - BOX_STEP * static_cast<float>(index);
    eng::Image& plate =
        uiImage(layer, "StatsBox" + std::to_string(index), BOX, MIDDLE, eng::Vec2(0, y), BOX_SIZE);
    plate.rounded = true;
    eng::GameObject& root = plate.gameObject();
    eng::Image& img = uiImage(root, "Icon", tint, MIDDLE, eng::Vec2(ICON_X, 0), ICON_SIZE, icon);
    eng::Label& text =
        uiLabel(root, "Caption", caption, 22, MIDDLE, eng::Vec2(CAPTION_X, 0), CAPTION_SIZE);
    text.alignment = eng::TextAlign::MiddleLeft;
    eng::Label& score =
        uiLabel(root, "Score", "0", 40, MIDDLE, eng::Vec2(SCORE_X, 0), eng::Vec2(120, 60));
    score.alignment = eng::TextAlign::MiddleRight;
    return {&root, &img, &text, &score};
}

// Starts empty and touches the score's column: the score is right-aligned up to x 170 and this
// label is left-aligned from there, so the two read as one figure however many digits each has.
eng::Label& maximumLabel(const Box& box) {
    eng::Label& l =
        uiLabel(*box.root, "Maximum", "", 26, MIDDLE, eng::Vec2(MAXIMUM_X, 0), eng::Vec2(90, 50));
    l.alignment = eng::TextAlign::MiddleLeft;
    l.color = MAXIMUM;
    return l;
}

// The track and the fill share one position and size, so the track shows wherever the fill does
// not reach. Only the fill is returned, empty at first; its fillAmount is what has to change to
// show progress.
eng::Image& bar(const Box& box, eng::Color fill) {
    uiImage(*box.root, "BarBack", BAR_BACK, MIDDLE, eng::Vec2(CAPTION_X + 10, BAR_Y), BAR_SIZE);
    eng::Image& img =
        uiImage(*box.root, "Bar", fill, MIDDLE, eng::Vec2(CAPTION_X + 10, BAR_Y), BAR_SIZE);
    img.fillAmount = 0;
    return img;
}

// Here x is measured from the middle of the bottom edge. The label is the plate's child, which is
// how intoRowOfFour finds it later to shrink it.
ButtonResponder& button(eng::GameObject& layer, const std::string& name, const std::string& text,
                        float x, int number) {
    eng::Image& plate = uiImage(layer, name, PLATE, BOTTOM, eng::Vec2(x, BUTTON_Y), BUTTON_SIZE);
    plate.rounded = true;
    uiLabel(plate.gameObject(), "Label", text, 28, MIDDLE, eng::Vec2(0), BUTTON_SIZE);
    auto& b = plate.gameObject().addComponent<ButtonResponder>();
    b.buttonNumber = number;
    return b;
}

eng::Template iconTemplate(const std::string& name, const std::string& icon, eng::Vec2 size,
                           eng::Color tint) {
    // The captures are copies on purpose: `icon` refers to a string that may be a temporary of the
    // caller, and the function may run after iconTemplate has returned.
    return eng::Template(name, [icon, size, tint](eng::GameObject& root) {
        auto& rt = eng::rectOf(root);
        rt.sizeDelta = size;
        auto& img = root.addComponent<eng::Image>();
        img.sprite = content::icon(icon);
        img.color = tint;
    });
}

// A plain image over the whole layer.
eng::Image& backdrop(eng::GameObject& parent, const std::string& name, eng::Color color) {
    auto& img = scenes::uiFill(parent, name).addComponent<eng::Image>();
    img.color = color;
    return img;
}

// A tall screen is too narrow for the heading beside the advert banner in the top corner:
// there the heading and the balance drop below it.
void buildHeader(RaceCompletedStats& stats, eng::GameObject& layer) {
    // Each header piece is created at its wide place and then registered with both places. A new
    // header piece needs its own place call, or it stays up beside the banner on a tall screen.
    auto& layout = layer.addComponent<OrientationLayout>();
    stats.headingLabel =
        &uiLabel(layer, "Heading", "Race Complete", 48, TOP, HEADING_AT, eng::Vec2(640, 70));
    scenes::titleGradient(stats.headingLabel->gameObject());
    layout.place(eng::rectOf(stats.headingLabel->gameObject()), TOP, HEADING_AT, TOP,
                 HEADING_AT - TALL_HEADER_DROP);
    // Slot 4 is the balance; slots 0 to 3 belong to the score boxes and follow their index.
    stats.coinIcons[4] = &uiImage(layer, "BalanceIcon", COIN_GOLD, TOP, BALANCE_ICON_AT,
                                  eng::Vec2(40, 40), content::icon("coin"))
                              .gameObject();
    layout.place(eng::rectOf(*stats.coinIcons[4]), TOP, BALANCE_ICON_AT, TOP,
                 BALANCE_ICON_AT - TALL_HEADER_DROP);
    eng::Label& balance =
        uiLabel(layer, "TotalCoins", "0", 32, TOP, BALANCE_AT, eng::Vec2(160, 50));
    layout.place(eng::rectOf(balance.gameObject()), TOP, BALANCE_AT, TOP,
                 BALANCE_AT - TALL_HEADER_DROP);
    balance.alignment = eng::TextAlign::MiddleLeft;
    balance.color = COIN_GOLD;
    stats.totalCoinsLabel = &balance;
}

void buildBadge(RaceCompletedStats& stats, eng::GameObject& layer) {
    stats.badge = &uiImage(layer, "Badge", eng::Color::white(), MIDDLE, BADGE_AT, BADGE_SIZE,
                           content::medal(1));
    // Left empty here, as is the suffix, because the finishing place is not known to this builder.
    stats.positionLabel =
        &uiLabel(layer, "Position", "", 80, MIDDLE, eng::Vec2(-10, -110), eng::Vec2(300, 100));
    // The suffix rides with the number: it springs up and slides away with it.
    stats.suffixLabel = &uiLabel(stats.positionLabel->gameObject(), "Suffix", "", 34, MIDDLE,
                                 eng::Vec2(70, 15), eng::Vec2(80, 50));
    stats.starTemplate = iconTemplate("Star", "star", STAR_SIZE, eng::Color::white());
    stats.coinTemplate = iconTemplate("FlyingCoin", "coin", COIN_SIZE, COIN_GOLD);
    stats.starColors = {eng::Color::rgba8(255, 215, 60), eng::Color::rgba8(210, 220, 235),
                        eng::Color::rgba8(220, 140, 70)};
    stats.positionNames = {"First place", "Second place", "Third place"};
    // One entry longer than the names: the three medals come first, in finishing order, and the
    // no-medal icon is last. Keep the order the same in both lists.
    stats.positionIcons = {content::medal(1), content::medal(2), content::medal(3),
                           content::icon("nomedal")};
    stats.clock = content::icon("clock");
}

void buildBoxes(RaceCompletedStats& stats, eng::GameObject& layer) {
    const Box total = scoreBox(layer, 0, "Total score", content::icon("coin"), COIN_GOLD);
    stats.mainScore = total.score;
    stats.mainScoreMaximum = &maximumLabel(total);
    // Slots 0 to 3 hold the box icons whatever they picture, so slot 1 is a medal and slot 3 the
    // fuel icon, not coins.
    stats.coinIcons[0] = &total.icon->gameObject();
    stats.bestStarIcon =
        &uiImage(*total.root, "BestStar", COIN_GOLD, MIDDLE, eng::Vec2(BEST_STAR_X, 0),
                 eng::Vec2(36, 36), content::icon("star"))
             .gameObject();
    const Box first = scoreBox(layer, 1, "", content::medal(1));
    // The medal and the empty caption are starting values. The same icon is also stored as slot 1
    // of coinIcons, so hiding or moving it through one field affects the other.
    stats.smallBadge = first.icon;
    stats.smallPositionLabel = first.caption;
    stats.score_1 = first.score;
    stats.scoreMaximum_1 = &maximumLabel(first);
    stats.coinIcons[1] = &first.icon->gameObject();
    const Box coins = scoreBox(layer, 2, "Coins", content::icon("coin"), COIN_GOLD);
    stats.score_2 = coins.score;
    stats.scoreMaximum_2 = &maximumLabel(coins);
    stats.coinsBar = &bar(coins, COIN_GOLD);
    stats.coinIcons[2] = &coins.icon->gameObject();
    const Box fuel = scoreBox(layer, 3, "Fuel left", content::icon("fuel"));
    // Fuel in the lap races, time in the target games.
    fuel.caption->gameObject().addComponent<VuTextUpdater>().number = VuTextUpdater::SAVED_CAPTION;
    stats.score_3 = fuel.score;
    stats.thirdIcon = fuel.icon;
    stats.fuelBar = &bar(fuel, FUEL_GREEN);
    stats.coinIcons[3] = &fuel.icon->gameObject();
    // Top to bottom, in the order of the indices given to scoreBox.
    stats.statsBoxes = {total.root, first.root, coins.root, fuel.root};
}

// Left to right, narrower, their labels a size smaller.
void intoRowOfFour(const std::array<ButtonResponder*, 4>& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        eng::RectTransform& at = eng::rectOf(row[i]->gameObject());
        // Subtracting 1.5 centres four entries on zero: they land at -258, -86, 86 and 258. Only x
        // changes, so the row keeps its height above the bottom edge.
        at.anchoredPosition.x = (static_cast<float>(i) - 1.5f) * ROW_OF_FOUR_STEP;
        at.sizeDelta = ROW_OF_FOUR_SIZE;
        eng::Label* label = row[i]->gameObject().getComponentInChildren<eng::Label>();
        // A button without a label is still moved and resized; only the text step is skipped.
        if (!label) continue;
        label->fontSize = ROW_OF_FOUR_FONT;
        eng::rectOf(label->gameObject()).sizeDelta = ROW_OF_FOUR_SIZE;
    }
}

// Next is entry 0 (it alone rises with the medal); the keys walk the row left to right.
void buildButtons(RaceCompletedStats& stats, eng::GameObject& layer) {
    ButtonResponder& home = button(layer, "Home", "Menu", -BUTTON_STEP, ButtonResponder::HOME);
    ButtonResponder& again = button(layer, "RaceAgain", "Race again", 0, ButtonResponder::RESTART);
    ButtonResponder& next = button(layer, "Next", "Next", BUTTON_STEP, ButtonResponder::NEXT);
    stats.buttons = {&next.gameObject(), &again.gameObject(), &home.gameObject()};
    ButtonResponder* replay = nullptr;
    if (ReplayPlayback::offered()) {
        // The x of 0 is the place of "Race again" and is only provisional: intoRowOfFour below
        // spreads all four buttons out.
        replay = &button(layer, "WatchReplay", "Watch replay", 0, ButtonResponder::WATCH_REPLAY);
        // Appended last, so entries 0 to 2 mean the same buttons whether or not a replay is
        // offered.
        stats.buttons.push_back(&replay->gameObject());
        intoRowOfFour({&home, &again, &next, replay});
    }

    eng::GameObject& badgeKeys = eng::createObject("BadgeKeys", &layer);
    auto& badgeFocus = badgeKeys.addComponent<MenuFocus>();
    badgeFocus.add(next);
    badgeFocus.autopilotChoice = &next;
    // Back does what Next does, not what Menu does. The handler looks the screen up through the
    // static agent when it runs, and does nothing if there is none.
    badgeFocus.onBack = [] {
        if (RaceCompletedStats::agent) RaceCompletedStats::agent->respondToNextButton();
    };
    stats.badgeKeys = &badgeKeys;

    eng::GameObject& endKeys = eng::createObject("EndKeys", &layer);
    auto& endFocus = endKeys.addComponent<MenuFocus>();
    endFocus.add(home);
    endFocus.add(again);
    endFocus.add(next);
    if (replay) endFocus.add(*replay);
    // Home is the first entry of the row, so the focus is put on Next explicitly.
    endFocus.focus(next);
    endFocus.autopilotChoice = &next;
    endFocus.onBack = [] {
        if (RaceCompletedStats::agent) RaceCompletedStats::agent->respondToNextButton();
    };
    stats.endKeys = &endKeys;
}

}  // namespace

void buildResultsSequence(GamePlay& gp) {
    // The layer the race interface built gives way to this one.
    eng::destroy(gp.gameOverCanvas);
    eng::GameObject& over = scenes::canvas("GameOverCanvas", GAME_OVER_ORDER);
    auto& stats = over.addComponent<RaceCompletedStats>();
    // Both backdrops are children of the canvas, not of the layer made below, so moving or hiding
    // the layer leaves them in place.
    stats.background222 = &backdrop(over, "Background222", eng::Color(0, 0, 0, 0.5f));
    stats.background = &backdrop(over, "Background", BACKDROP);
    eng::GameObject& layer = scenes::uiFill(over, "Layer");
    stats.starsParent = &scenes::uiFill(layer, "Stars");
    buildHeader(stats, layer);
    buildBoxes(stats, layer);
    buildBadge(stats, layer);
    buildButtons(stats, layer);
    eng::Label& record = uiLabel(layer, "NewRecord", NEW_RECORD_TEXT, NEW_RECORD_FONT, MIDDLE,
                                 NEW_RECORD_AT, NEW_RECORD_SIZE);
    record.color = COIN_GOLD;
    // Built with its final text but switched off, so it stays hidden until something activates it
    // through newRecordBanner.
    record.gameObject().setActive(false);
    stats.newRecordBanner = &record.gameObject();
    SaveNotice::build(over);
    // The race manager's handle is replaced only here, after the old canvas was given up at the
    // top, so the builders in between must use `over` and not gp.gameOverCanvas.
    gp.gameOverCanvas = &over;
}

}  // namespace tr::race_scene
