#include "scenes/race/race_interface.h"

#include "content/library.h"
#include "hud/pop_up_cover.h"
#include "progress/level_flow.h"
#include "race/count_down.h"
#include "race/game_play.h"
#include "scenes/race/crash_alert.h"
#include "scenes/race/effects.h"
#include "scenes/race/game_over.h"
#include "scenes/race/gauges.h"
#include "scenes/race/help_card.h"
#include "scenes/race/pause_screen.h"
#include "scenes/race/race_controls.h"
#include "scenes/race/route_map.h"
#include "scenes/race/standings_panel.h"
#include "scenes/scene_kit.h"
#include "ui/gradient.h"

namespace tr::race_scene {
namespace {

using scenes::canvas;
using scenes::LAYOUT_SCREEN;
using scenes::MIDDLE;
using scenes::uiImage;
using scenes::uiLabel;

constexpr int HUD_ORDER = 10;
constexpr char KO_LABEL_NAME[] = "KOLabel";
constexpr int MAP_ORDER = 11;
constexpr int COUNTDOWN_FROM = 3;
constexpr float COUNTDOWN_STEP = 0.5f;
// On a wide screen the last-place warning hangs just under the read-outs, narrow enough to
// pass between the standings and the map at 4:3.
constexpr eng::Vec2 ALERT_ANCHOR{0.5f, 0.715f};
constexpr eng::Vec2 ALERT_SIZE{480, 40};
constexpr int ALERT_FONT = 20;
constexpr eng::Color32 LAP_POP_UP_TOP{255, 230, 77, 255};
constexpr eng::Vec2 ALERT_STAR_AT{-218, 0};
// A tall screen has the standings, the route map and then the read-outs across its top: the
// last-place warning and the pop-ups come below them, over the road ahead of the bike.
// On a wide screen the lap and level pop-ups stand under the read-outs, the lap one narrow
// enough to pass between the standings and the map at 4:3.
constexpr eng::Vec2 TOP_MIDDLE{0.5f, 1};
constexpr eng::Vec2 WIDE_LAP_POP_UP_AT{0, -300};
constexpr eng::Vec2 LAP_POP_UP_SIZE{540, 120};
constexpr eng::Vec2 WIDE_POP_UP_AT{0, -355};
constexpr eng::Vec2 TALL_ALERT_ANCHOR{0.5f, 0.64f};
constexpr eng::Vec2 TALL_LAP_POP_UP{0.5f, 0.57f};
constexpr eng::Vec2 TALL_POP_UP{0.5f, 0.51f};
constexpr eng::Vec2 TALL_POSITION_POP_UP{0.18f, 0.5f};
// The field's progress line runs up the left edge, left of the steering arrows at every
// screen shape.
constexpr eng::Vec2 LEFT_MIDDLE{0, 0.5f};
constexpr eng::Vec2 RANK_LINE_AT{18, 0};

eng::Label& buildCountDown(eng::GameObject& hud) {
    eng::Label& label = uiLabel(hud, "CountDown", "", 120, eng::Vec2(0.5f, 0.6f), eng::Vec2(0),
                                eng::Vec2(400, 200));
    label.gameObject().addComponent<tr::Gradient>();
    auto& cd = label.gameObject().addComponent<CountDown>();
    cd.maxValue = COUNTDOWN_FROM;
    cd.interval = COUNTDOWN_STEP;
    cd.signal = eng::findObject("StartLight");
    return label;
}

// Where a pop-up stands on one shape of screen: an anchor and an offset from it.
struct PopUpPlace {
    eng::Vec2 anchor, position;
};

// A label of the race interface placed one way on a wide screen and another on a tall one.
eng::Label& popUp(eng::GameObject& hud, const std::string& name, int font, PopUpPlace wide,
                  PopUpPlace tall, eng::Vec2 size) {
    eng::Label& label = uiLabel(hud, name, "", font, wide.anchor, wide.position, size);
    hudLayout(hud).place(eng::rectOf(label.gameObject()), wide.anchor, wide.position, tall.anchor,
                         tall.position);
    return label;
}

void buildPopUps(GamePlay& gp, eng::GameObject& hud) {
    gp.popUpLabel = &popUp(hud, "PopUpLabel", 48, {TOP_MIDDLE, WIDE_POP_UP_AT},
                           {TALL_POP_UP, eng::Vec2(0)}, {700, 90});
    gp.positionPopUpLabel = &popUp(hud, "PositionPopUp", 96, {{0.12f, 0.5f}, eng::Vec2(0)},
                                   {TALL_POSITION_POP_UP, eng::Vec2(0)}, {200, 140});
    gp.lapPopUpLabel = &popUp(hud, "LapPopUp", 56, {TOP_MIDDLE, WIDE_LAP_POP_UP_AT},
                              {TALL_LAP_POP_UP, eng::Vec2(0)}, LAP_POP_UP_SIZE);
    gp.lapPopUpLabel->gameObject().addComponent<tr::Gradient>().topColor = LAP_POP_UP_TOP;
    auto& cover = hud.addComponent<PopUpCover>();
    for (const eng::Ref<eng::Label>& label :
         {gp.popUpLabel, gp.positionPopUpLabel, gp.lapPopUpLabel})
        cover.popUps.emplace_back(&label->gameObject());
    cover.madeName = KO_LABEL_NAME;
}

void buildAlerts(GamePlay& gp, eng::GameObject& hud) {
    gp.positionAlertBg = &uiImage(hud, "PositionAlertBg", eng::Color(0.8f, 0, 0, 0.5f),
                                  ALERT_ANCHOR, eng::Vec2(0), ALERT_SIZE);
    hudLayout(hud).place(eng::rectOf(gp.positionAlertBg->gameObject()), ALERT_ANCHOR, eng::Vec2(0),
                         TALL_ALERT_ANCHOR, eng::Vec2(0));
    // The warning says what it means; it blinks with its plate.
    auto& warning = gp.positionAlertBg->gameObject().addComponent<eng::Label>();
    warning.text = "LAST PLACE - overtake or be out";
    warning.fontSize = ALERT_FONT;
    warning.bold = true;
    gp.positionAlert = &uiImage(hud, "PositionAlert", eng::Color::white(), ALERT_ANCHOR,
                                ALERT_STAR_AT, eng::Vec2(40, 40), content::icon("star"));
    hudLayout(hud).place(eng::rectOf(gp.positionAlert->gameObject()), ALERT_ANCHOR, ALERT_STAR_AT,
                         TALL_ALERT_ANCHOR, ALERT_STAR_AT);
    gp.positionAlert->gameObject().setActive(false);
    gp.positionAlertBg->gameObject().setActive(false);
    eng::Image& meter = uiImage(hud, "TargetIndicator", eng::Color(0.2f, 0.2f, 0.2f, 0.7f),
                                eng::Vec2(0.5f, 0.95f), eng::Vec2(0), eng::Vec2(300, 18));
    uiImage(meter.gameObject(), "Fill", eng::Color(1, 0.2f, 0.2f), MIDDLE, eng::Vec2(0),
            eng::Vec2(296, 14));
    gp.targetIndicator = &meter;
    // The meter empties with each takedown; its caption says so.
    eng::Label& caption = uiLabel(meter.gameObject(), "Caption", "TARGETS LEFT", 18,
                                  eng::Vec2(0, 0.5f), eng::Vec2(-80, 0), eng::Vec2(150, 28));
    caption.alignment = eng::TextAlign::MiddleRight;
    gp.opponentBackPointer =
        &uiImage(hud, "OpponentBackPointer", eng::Color(1, 0.3f, 0.3f), eng::Vec2(0.5f, 0.1f),
                 eng::Vec2(0), eng::Vec2(40, 40), content::icon("left"))
             .gameObject();
    gp.whiteAlertBg = &uiImage(hud, "WhiteAlertBg", eng::Color(1, 1, 1, 0.6f), MIDDLE, eng::Vec2(0),
                               LAYOUT_SCREEN);
}

void buildHud(GamePlay& gp, eng::GameObject& hud) {
    buildPopUps(gp, hud);
    buildAlerts(gp, hud);
    buildStandingsPanel(hud);
    buildCountDown(hud);
    buildRaceControls(hud);
    buildGauges(hud);
    CrashedAlert& crashAlert = buildCrashAlert(hud);
    buildPauseScreen(gp, hud, crashAlert);
}

}  // namespace

void buildInterface(GamePlay& gp) {
    eng::GameObject& hud = canvas("GamePlayCanvas", HUD_ORDER);
    eng::GameObject& mapLayer = canvas("MapCanvas", MAP_ORDER);
    gp.gamePlayCanvases = {&hud, &mapLayer};
    buildHud(gp, hud);
    buildHelp(gp, hud);
    gp.rankLineParent = &uiImage(mapLayer, "RankLineParent", eng::Color(0, 0, 0, 0.4f), LEFT_MIDDLE,
                                 RANK_LINE_AT, eng::Vec2(10, 600));
    buildMaps(mapLayer);
    if (levelFlow() == LevelFlow::Selection) gp.gameOverCanvas = &buildGameOver();
}

void buildInterfaceTemplates(GamePlay& gp) {
    gp.koLabelTemplate = eng::Template(KO_LABEL_NAME, [](eng::GameObject& root) {
        auto& rt = eng::rectOf(root);
        rt.sizeDelta = eng::Vec2(600, 80);
        auto& l = root.addComponent<eng::Label>();
        l.fontSize = 44;
        l.bold = true;
    });
    gp.rankLine = eng::Template("RankLine", [](eng::GameObject& root) {
        eng::rectOf(root).sizeDelta = eng::Vec2(6, 12);
        root.addComponent<eng::Image>();
    });
    gp.rankDot = eng::Template("RankDot", [](eng::GameObject& root) {
        eng::rectOf(root).sizeDelta = eng::Vec2(10, 10);
        auto& img = root.addComponent<eng::Image>();
        img.color = eng::Color::grey();
        img.rounded = true;
    });
    gp.winEffect = burstTemplate("WinEffect", eng::Color(1, 0.85f, 0.2f), 40);
}

}  // namespace tr::race_scene
