#include "scenes/race/gauges.h"

#include "content/library.h"
#include "hud/fuel_bar.h"
#include "hud/health_bar.h"
#include "hud/health_ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

// Between the steering arrows and the throttle, under the bike, at 16:9 and at 4:3.
constexpr eng::Vec2 BOTTOM_MIDDLE{0.5f, 0};
constexpr float GAUGE_Y = 24;
constexpr float GAUGE_X = 100;
constexpr eng::Vec2 GAUGE_SIZE{180, 22};
constexpr float ICON_SIZE = 28;
constexpr float FILL_INSET = 3;
const eng::Color FRAME{0, 0, 0, 0.45f};
const eng::Color HEALTH{0.3f, 0.9f, 0.35f, 1};
const eng::Color FUEL{1, 0.8f, 0.15f, 1};

// A framed bar with its icon on the left; returns the fill image.
eng::Image& gauge(eng::GameObject& parent, const std::string& name, const char* iconName, float x,
                  eng::Color color) {
    eng::Image& frame =
        scenes::uiImage(parent, name, FRAME, BOTTOM_MIDDLE, eng::Vec2(x, GAUGE_Y), GAUGE_SIZE);
    scenes::uiImage(frame.gameObject(), name + "Icon", eng::Color::white(), eng::Vec2(0, 0.5f),
                    eng::Vec2(ICON_SIZE / 2 + FILL_INSET, 0), eng::Vec2(ICON_SIZE),
                    content::icon(iconName));
    const float fillWidth = GAUGE_SIZE.x - ICON_SIZE - 3 * FILL_INSET;
    eng::Image& fill = scenes::uiImage(frame.gameObject(), name + "Fill", color, eng::Vec2(1, 0.5f),
                                       eng::Vec2(-fillWidth / 2 - FILL_INSET, 0),
                                       eng::Vec2(fillWidth, GAUGE_SIZE.y - 2 * FILL_INSET));
    fill.fillMethod = eng::FillMethod::Horizontal;
    return fill;
}

}  // namespace

void buildGauges(eng::GameObject& hud) {
    eng::GameObject& gauges = scenes::uiFill(hud, "Gauges");
    const GameType type = GamePlay::raceGameType();
    // One health gauge per screen: the warning one where health decides a target game.
    if (type == GameType::HP || type == GameType::SmashAndCrash) {
        gauge(gauges, "HealthGauge", "health", 0, HEALTH).gameObject().addComponent<HealthUI>();
        return;
    }
    gauge(gauges, "HealthGauge", "health", -GAUGE_X, HEALTH).gameObject().addComponent<HealthBar>();
    gauge(gauges, "FuelGauge", "fuel", GAUGE_X, FUEL).gameObject().addComponent<FuelBar>();
}

}  // namespace tr::race_scene
