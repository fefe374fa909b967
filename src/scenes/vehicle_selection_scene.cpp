#include "scenes/vehicle_selection_scene.h"

#include <string>

#include "content/library.h"
#include "menus/button_responder.h"
#include "menus/button_responder_vehicle.h"
#include "menus/shop.h"
#include "menus/turntable.h"
#include "menus/vehicle_reward_vido_handler.h"
#include "menus/vehicle_selection.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "race/sound_base.h"
#include "scenes/menu_kit.h"
#include "scenes/menus/menu_look.h"
#include "scenes/menus/menu_stage.h"
#include "scenes/race/bike.h"
#include "scenes/scene_kit.h"
#include "ui/menu_focus.h"
#include "ui/orientation_layout.h"

namespace tr {
namespace {

using scenes::canvas;
using scenes::meshChild;
using scenes::uiImage;
using scenes::uiLabel;

// The bike stands a little above the middle of the screen, between the row of bikes at the
// top and the figures and buttons at the bottom.
constexpr eng::Vec3 CAMERA_AT{0, 3.2f, -12};
constexpr eng::Vec3 CAMERA_EULER{18, 0, 0};
// The first frame shows the bike three-quarters on.
constexpr float STAGE_START_YAW = -130;
// 0.1 thick and centred at -0.05, the floor has its top at y 0.
constexpr eng::Vec3 FLOOR_AT{0, -0.05f, 0};
constexpr eng::Vec3 FLOOR_SIZE{2.8f, 0.1f, 2.8f};
const eng::Color TYRES = eng::Color::rgba8(40, 40, 44);
// The bar carries the bike's trim colour, as on the race bike.
constexpr eng::Vec3 HANDLEBAR_AT{0, 1.25f, 0.75f};
constexpr eng::Vec3 HANDLEBAR_SIZE{0.9f, 0.05f, 0.05f};
constexpr float TURN_DEGREES_PER_SECOND = 30;
const eng::Color FLOOR = eng::Color::rgba8(56, 66, 92);
const eng::Color PANEL = eng::Color(0, 0, 0, 0.45f);
const eng::Color BAR_BACK = eng::Color(1, 1, 1, 0.15f);
const eng::Color BAR_FILL = eng::Color::rgba8(255, 200, 60);

constexpr int CANVAS_ORDER = 10;
constexpr eng::Vec2 TOP_LEFT{0, 1};
constexpr eng::Vec2 TOP{0.5f, 1};
constexpr eng::Vec2 TOP_RIGHT{1, 1};
constexpr eng::Vec2 BOTTOM{0.5f, 0};

// Top row: the title at the left, the coins at the right, clear of each other at 720 units
// (the narrowest canvas, a portrait phone's); the coin panel holds the ten digits of the
// largest balance a saved int can hold.
constexpr eng::Vec2 TITLE_AT{240, -38};
constexpr eng::Vec2 TITLE_SIZE{420, 56};
constexpr int TITLE_FONT = 40;
constexpr eng::Vec2 COINS_AT{-140, -38};
constexpr eng::Vec2 COINS_SIZE{250, 48};
constexpr float COIN_ICON = 34;
// Between the panel's edge, the icon, the digits and the far edge.
constexpr float COIN_GAP = 8;
constexpr int COINS_FONT = 28;

// The row of the eight bikes.
constexpr float CHIP_Y = -108;
constexpr eng::Vec2 CHIP_SIZE{70, 56};
constexpr float CHIP_STEP = 80;
constexpr int CHIP_FONT = 28;
constexpr float LOCK_SIZE = 22;
// The rewarded video's offer: a thin strip. On a wide screen the turning bike reaches up to
// the bikes' row, so the strip sits in the top row, left of the coins it saves; a portrait
// screen has no room there but a gap over the bike, so it sits under the bikes' row.
constexpr eng::Vec2 VIDEO_SIZE{360, 34};
constexpr float VIDEO_GAP = 10;
constexpr eng::Vec2 VIDEO_WIDE_AT{COINS_AT.x - COINS_SIZE.x / 2 - VIDEO_GAP - VIDEO_SIZE.x / 2,
                                  COINS_AT.y};
// Positions are centres, so half of each height goes into the sum: -108 - 28 - 6 - 17 = -159. That
// leaves 6 units between the chips and the strip, and the strip follows if the row moves.
constexpr float VIDEO_Y = CHIP_Y - CHIP_SIZE.y / 2 - 6 - VIDEO_SIZE.y / 2;
constexpr int VIDEO_FONT = 20;
const eng::Color VIDEO_PLATE{0.2f, 0.55f, 0.95f, 0.95f};

// From the bottom up: buttons, the bike's line, three figures, status, name.
constexpr float BUTTON_Y = 55;
constexpr eng::Vec2 BUTTON_SIZE{150, 56};
constexpr float BUTTON_STEP = 165;
constexpr int BUTTON_FONT = 26;
constexpr float LINE_Y = 118;
constexpr int LINE_FONT = 20;
constexpr float STAT_Y = 155;
constexpr float STAT_STEP = 35;
// Across the row the name ends at -130, the bar covers -110 to 190 and the value starts at 200.
constexpr float STAT_NAME_X = -200;
constexpr float STAT_BAR_X = 40;
constexpr float STAT_VALUE_X = 230;
constexpr eng::Vec2 STAT_NAME_SIZE{140, 28};
constexpr eng::Vec2 STAT_BAR_SIZE{300, 18};
constexpr eng::Vec2 STAT_VALUE_SIZE{60, 28};
constexpr int STAT_FONT = 22;
constexpr float STATUS_Y = 268;
constexpr int STATUS_FONT = 24;
constexpr float NAME_Y = 310;
constexpr int NAME_FONT = 40;
constexpr float WIDE_TEXT = 700;

// Sets up the camera, the floor and the turning bike, and leaves the body and trim materials and
// the body's renderer in the screen, so that another bike or paint can be shown without rebuilding
// the stage.
void buildStage(VehicleSelection& screen) {
    menu_scene::buildMenuCamera(CAMERA_AT, CAMERA_EULER);
    // The floor stands still under the turning bike, so a redraw at rest is only the bike's box.
    eng::GameObject& stand = eng::createObject("Stand");
    // The floor gets the same yaw as the turntable, so the two are aligned at the start, but it is
    // a separate object and does not turn.
    stand.transform.setLocalEulerAngles({0, STAGE_START_YAW, 0});
    meshChild(stand, "Floor", content::box(), menu_scene::standMaterial("Floor", FLOOR), FLOOR_AT,
              FLOOR_SIZE);
    eng::GameObject& stage = eng::createObject("Turntable");
    stage.transform.setLocalEulerAngles({0, STAGE_START_YAW, 0});
    stage.addComponent<Turntable>().degreesPerSecond = TURN_DEGREES_PER_SECOND;
    // Only decoration moves here: a screen at rest redraws at the low rate.
    stage.addComponent<eng::DecorativeMotion>();
    // Stored before buildRider is called, because the body is built with this very material.
    screen.bodyMaterial =
        menu_scene::standMaterial("Bike", eng::Color::white(), content::bikeLivery(0));
    const race_scene::RiderParts parts = race_scene::buildRider(
        stage, content::playerBike(0), screen.bodyMaterial,
        menu_scene::standMaterial("Rider", eng::Color::white(), content::riderOutfit(0)));
    screen.bodyRenderer = parts.body->getComponent<eng::MeshRenderer>();
    race_scene::buildWheels(*parts.root, menu_scene::standMaterial("Tyres", TYRES),
                            race_scene::BIKE_HALF_WHEELBASE);
    // A material of its own, so the trim can be coloured without touching the livery.
    screen.trimMaterial = menu_scene::standMaterial("Trim", eng::Color::white());
    meshChild(*parts.root, "Handlebar", content::box(), screen.trimMaterial, HANDLEBAR_AT,
              HANDLEBAR_SIZE);
}

// A menu button plate with a centred label, kept to the screen edge of `anchor` rather than
// the middle, so the screen's rows stay at the top and the bottom of any window shape.
eng::GameObject& plate(eng::GameObject& parent, const std::string& name, const std::string& text,
                       eng::Vec2 anchor, eng::Vec2 at, eng::Vec2 size, int font, eng::Color c) {
    eng::GameObject& obj = menu_scene::buttonPlate(parent, name, at, size, c);
    eng::rectOf(obj).setAnchor(anchor);
    // The label has the plate's full size and is its first child, which is how plateLabel finds
    // it.
    uiLabel(obj, name + "Label", text, font, scenes::MIDDLE, eng::Vec2(0), size);
    return obj;
}

eng::Label& plateLabel(eng::GameObject& plateObject) {
    // Relies on the label being the plate's first child. Anything else put on a plate, such as a
    // chip's lock, has to be added after plate() has returned.
    return *plateObject.children().front()->getComponent<eng::Label>();
}

void buildTopRow(eng::GameObject& ui) {
    eng::Label& title =
        uiLabel(ui, "Title", "Choose Your Bike", TITLE_FONT, TOP_LEFT, TITLE_AT, TITLE_SIZE);
    title.alignment = eng::TextAlign::MiddleLeft;
    scenes::titleGradient(title.gameObject());

    eng::Image& panel = uiImage(ui, "CoinPanel", PANEL, TOP_RIGHT, COINS_AT, COINS_SIZE);
    panel.rounded = true;
    // Measured from the panel's middle: -125 + 17 + 8 = -100, so the icon starts 8 units inside
    // the left edge.
    const float iconX = -COINS_SIZE.x / 2 + COIN_ICON / 2 + COIN_GAP;
    uiImage(panel.gameObject(), "CoinIcon", eng::Color::white(), scenes::MIDDLE,
            eng::Vec2(iconX, 0), eng::Vec2(COIN_ICON), content::icon("coin"));
    // 250 - 34 - 3 * 8 = 192 units are left for the digits. The label then covers -75 to 117, with
    // the last gap of 8 before the edge at 125.
    const float labelWidth = COINS_SIZE.x - COIN_ICON - 3 * COIN_GAP;
    eng::Label& coins = uiLabel(panel.gameObject(), "TotalCoins", "0", COINS_FONT, scenes::MIDDLE,
                                eng::Vec2(iconX + COIN_ICON / 2 + COIN_GAP + labelWidth / 2, 0),
                                eng::Vec2(labelWidth, COINS_SIZE.y));
    coins.alignment = eng::TextAlign::MiddleLeft;
    // The Shop component sits on the panel and receives the label in which the balance is shown.
    panel.gameObject().addComponent<Shop>().totalCoinsLabels = &coins;
}

// Adds one numbered chip per bike. The chips join the focus before the bottom buttons do, because
// buildVehicleSelection calls this builder first.
void buildChips(eng::GameObject& ui, VehicleSelection& screen, MenuFocus& focus) {
    screen.chipColor = menu_scene::QUIET_PLATE;
    screen.chipShownColor = menu_scene::BUTTON_PLATE;
    for (int n = 1; n <= BIKE_COUNT; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        // Centres the row for whatever BIKE_COUNT is. With eight bikes the middle is 4.5, so chip
        // 1 is at -280 and chip 8 at 280.
        const float x = (static_cast<float>(n) - (BIKE_COUNT + 1) / 2.0f) * CHIP_STEP;
        eng::GameObject& chip =
            plate(ui, "Bike" + std::to_string(n), std::to_string(n), TOP, eng::Vec2(x, CHIP_Y),
                  CHIP_SIZE, CHIP_FONT, menu_scene::QUIET_PLATE);
        auto& button = chip.addComponent<ButtonResponderVehicle>();
        // Button numbers count from 1, while the screen's arrays count from 0 and use i.
        button.buttonNumber = n;
        focus.add(button);
        screen.chips[i] = chip.getComponent<eng::Image>();
        // Half the chip less half the lock less a margin of 2 gives (22, 15), the top right
        // corner.
        const eng::Vec2 corner{CHIP_SIZE.x / 2 - LOCK_SIZE / 2 - 2,
                               CHIP_SIZE.y / 2 - LOCK_SIZE / 2 - 2};
        screen.chipLocks[i] = &uiImage(chip, "Lock", eng::Color::white(), scenes::MIDDLE, corner,
                                       eng::Vec2(LOCK_SIZE), content::lockIcon())
                                   .gameObject();
    }
}

void buildFigures(eng::GameObject& ui, VehicleSelection& screen) {
    screen.nameLabel = &uiLabel(ui, "BikeName", "", NAME_FONT, BOTTOM, eng::Vec2(0, NAME_Y),
                                eng::Vec2(WIDE_TEXT, NAME_FONT * 1.2f));
    screen.statusLabel = &uiLabel(ui, "BikeStatus", "", STATUS_FONT, BOTTOM, eng::Vec2(0, STATUS_Y),
                                  eng::Vec2(WIDE_TEXT, STATUS_FONT * 1.4f));
    const char* names[VehicleSelection::STAT_COUNT] = {"Speed", "Handling", "Brakes"};
    // Rows are counted from the bottom, so the index is reversed: with three figures, Speed is at
    // 225, Handling at 190 and Brakes at 155.
    for (size_t i = 0; i < VehicleSelection::STAT_COUNT; ++i) {
        // Speed on top, brakes at the bottom.
        const float y =
            STAT_Y + STAT_STEP * static_cast<float>(VehicleSelection::STAT_COUNT - 1 - i);
        eng::Label& name = uiLabel(ui, std::string(names[i]) + "Name", names[i], STAT_FONT, BOTTOM,
                                   eng::Vec2(STAT_NAME_X, y), STAT_NAME_SIZE);
        name.alignment = eng::TextAlign::MiddleRight;
        eng::Image& back = uiImage(ui, std::string(names[i]) + "Back", BAR_BACK, BOTTOM,
                                   eng::Vec2(STAT_BAR_X, y), STAT_BAR_SIZE);
        back.rounded = true;
        // The bar is a child of its back plate and starts at the same full size, so the two line
        // up.
        screen.statBars[i] = &uiImage(back.gameObject(), std::string(names[i]) + "Bar", BAR_FILL,
                                      scenes::MIDDLE, eng::Vec2(0), STAT_BAR_SIZE);
        screen.statValues[i] = &uiLabel(ui, std::string(names[i]) + "Value", "", STAT_FONT, BOTTOM,
                                        eng::Vec2(STAT_VALUE_X, y), STAT_VALUE_SIZE);
        screen.statValues[i]->alignment = eng::TextAlign::MiddleLeft;
    }
    eng::Label& line = uiLabel(ui, "BikeLine", "", LINE_FONT, BOTTOM, eng::Vec2(0, LINE_Y),
                               eng::Vec2(WIDE_TEXT, LINE_FONT * 1.4f));
    line.bold = false;
    screen.lineLabel = &line;
}

eng::GameObject& bottomButton(eng::GameObject& ui, const std::string& name, const std::string& text,
                              int slot, eng::Color c) {
    // Slots 0 to 3 are centred about 1.5, giving x -247.5, -82.5, 82.5 and 247.5. A fifth button
    // would need a new middle as well as room at the side.
    const float x = (static_cast<float>(slot) - 1.5f) * BUTTON_STEP;
    return plate(ui, name, text, BOTTOM, eng::Vec2(x, BUTTON_Y), BUTTON_SIZE, BUTTON_FONT, c);
}

void buildButtons(eng::GameObject& ui, VehicleSelection& screen, MenuFocus& focus) {
    auto& home = bottomButton(ui, "Home", "Home", 0, menu_scene::QUIET_PLATE)
                     .addComponent<ButtonResponder>();
    home.buttonNumber = ButtonResponder::HOME;
    auto& levels = bottomButton(ui, "Levels", "Levels", 1, menu_scene::QUIET_PLATE)
                       .addComponent<ButtonResponder>();
    levels.buttonNumber = ButtonResponder::LEVELS;
    eng::GameObject& paintPlate = bottomButton(ui, "Paint", "Paint", 2, menu_scene::QUIET_PLATE);
    // The captions of Paint and Ride are handed to the screen so that it can reword them; Home and
    // Levels keep theirs.
    screen.liveryLabel = &plateLabel(paintPlate);
    auto& paint = paintPlate.addComponent<ButtonResponderVehicle>();
    paint.buttonNumber = ButtonResponderVehicle::PAINT;
    eng::GameObject& actionPlate = bottomButton(ui, "Ride", "Ride", 3, menu_scene::BUTTON_PLATE);
    screen.actionLabel = &plateLabel(actionPlate);
    auto& ride = actionPlate.addComponent<ButtonResponderVehicle>();
    ride.buttonNumber = ButtonResponderVehicle::ACTION;
    // The buttons are of two classes, so each pointer is cast to their common base to give the
    // list one element type.
    for (ButtonListener* b :
         {static_cast<ButtonListener*>(&home), static_cast<ButtonListener*>(&levels),
          static_cast<ButtonListener*>(&paint), static_cast<ButtonListener*>(&ride)})
        focus.add(*b);
    // Ride gets the focus after it has been added, and it is also the choice set for the
    // autopilot.
    focus.focus(ride);
    focus.autopilotChoice = &ride;
    eng::Ref<ButtonResponder> back = &levels;
    // Going back does what the Levels button does. The function outlives this call, so it keeps
    // its own copy of the reference and tests it, in case the button is gone by then.
    focus.onBack = [back] {
        if (back) back->respondToButtonClick();
    };
}

void buildVideoOffer(eng::GameObject& ui, MenuFocus& focus) {
    auto& videos =
        eng::createObject("VehicleRewardVidoHandler").addComponent<VehicleRewardVidoHandler>();
    eng::GameObject& offer = plate(ui, "WatchVideo", VehicleRewardVidoHandler::WATCH_TEXT, TOP,
                                   eng::Vec2(0, VIDEO_Y), VIDEO_SIZE, VIDEO_FONT, VIDEO_PLATE);
    ui.addComponent<OrientationLayout>().place(eng::rectOf(offer), TOP_RIGHT, VIDEO_WIDE_AT, TOP,
                                               eng::Vec2(0, VIDEO_Y));
    videos.watchVideoButton = &offer;
    videos.watchVideoLabel = &plateLabel(offer);
    auto& button = offer.addComponent<ButtonResponderVehicle>();
    button.buttonNumber = ButtonResponderVehicle::WATCH_VIDEO;
    focus.add(button);
    offer.setActive(false);
}

void buildVehicleSelection() {
    scenes::freshMenuScene();
    createSoundBase();
    auto& screen = eng::createObject("VehicleSelection").addComponent<VehicleSelection>();
    buildStage(screen);
    eng::GameObject& ui = canvas("VehicleCanvas", CANVAS_ORDER);
    auto& focus = ui.addComponent<MenuFocus>();
    screen.focus = &focus;
    buildTopRow(ui);
    buildChips(ui, screen, focus);
    buildFigures(ui, screen);
    buildButtons(ui, screen, focus);
    buildVideoOffer(ui, focus);
}

}  // namespace

void registerVehicleSelectionScene() {
    eng::Scenes::registerScene("VehicleSelection", buildVehicleSelection);
}

}  // namespace tr
