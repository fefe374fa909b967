#include "scenes/race/read_outs.h"

#include "hud/read_out_layout.h"
#include "hud/speed_readout.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"

namespace tr::race_scene {
namespace {

using scenes::MIDDLE;
using scenes::uiElement;
using scenes::uiLabel;

// Drawn over the race interface's lower layers, under the pause and game-over screens.
constexpr int READ_OUT_ORDER = 12;
// The strip: centred at the top, narrow enough to stay between the standings and the map
// at 4:3, and dropped below them in a portrait window (ReadOutLayout).
constexpr eng::Vec2 STRIP_SIZE{560, 120};
constexpr eng::Vec2 TOP_MIDDLE{0.5f, 1};
// Position figure (right-aligned, so two digits grow away from the suffix) and suffix.
constexpr eng::Vec2 POSITION_AT{-160, -14};
constexpr eng::Vec2 POSITION_SIZE{200, 80};
constexpr int POSITION_FONT = 76;
constexpr eng::Vec2 SUFFIX_AT{-28, 10};
constexpr eng::Vec2 SUFFIX_SIZE{56, 40};
constexpr int SUFFIX_FONT = 32;
// Captions sit over their figures.
constexpr float CAPTION_Y = 44;
constexpr eng::Vec2 CAPTION_SIZE{116, 28};
constexpr int CAPTION_FONT = 20;
constexpr float FIGURE_Y = -10;
constexpr eng::Vec2 FIGURE_SIZE{110, 56};
constexpr int FIGURE_FONT = 44;
constexpr float LAP_X = 70;
constexpr float SPEED_X = 200;
// The target games' time-left gauge under the timer, shrinking from its right end.
constexpr eng::Vec2 TIME_BAR_AT{-160, -58};
constexpr eng::Vec2 TIME_BAR_SIZE{190, 8};
const eng::Color CAPTION_COLOUR(1, 0.85f, 0.3f, 1);

eng::Label& caption(eng::GameObject& strip, const std::string& name, const std::string& text,
                    float x) {
    eng::Label& l =
        uiLabel(strip, name, text, CAPTION_FONT, MIDDLE, eng::Vec2(x, CAPTION_Y), CAPTION_SIZE);
    l.color = CAPTION_COLOUR;
    return l;
}

void buildTimeBar(eng::GameObject& strip, Player& bike) {
    eng::GameObject& frame = uiElement(strip, "TimeBarFrame", MIDDLE, TIME_BAR_AT, TIME_BAR_SIZE);
    frame.addComponent<eng::Image>().color = eng::Color(0, 0, 0, 0.5f);
    eng::GameObject& fill =
        uiElement(frame, "TimeBar", eng::Vec2(0, 0.5f), eng::Vec2(0), TIME_BAR_SIZE);
    eng::rectOf(fill).pivot = eng::Vec2(0, 0.5f);
    fill.addComponent<eng::Image>().color = eng::Color::yellow();
    bike.fuelBar = &fill;
}

}  // namespace

void buildReadOuts(eng::GameObject& bikeRoot, Player& bike) {
    eng::GameObject& layer = scenes::child(bikeRoot, "ReadOutLayer");
    layer.addComponent<eng::Canvas>().sortingOrder = READ_OUT_ORDER;
    eng::rectOf(layer);
    bike.readOutLayer = &layer;
    eng::GameObject& strip = uiElement(layer, "ReadOuts", TOP_MIDDLE, eng::Vec2(0), STRIP_SIZE);
    eng::rectOf(strip).pivot = TOP_MIDDLE;
    strip.addComponent<ReadOutLayout>();

    bike.positionLabel =
        &uiLabel(strip, "Position", "", POSITION_FONT, MIDDLE, POSITION_AT, POSITION_SIZE);
    bike.positionLabel->alignment = eng::TextAlign::MiddleRight;
    bike.superscriptLabel =
        &uiLabel(strip, "Superscript", "", SUFFIX_FONT, MIDDLE, SUFFIX_AT, SUFFIX_SIZE);
    bike.superscriptLabel->alignment = eng::TextAlign::MiddleLeft;
    // The timer's caption and its time-left gauge show in the target games only.
    eng::GameObject& timeGroup = uiElement(strip, "TimeGroup", MIDDLE, eng::Vec2(0), STRIP_SIZE);
    caption(timeGroup, "TimeCaption", "TIME", POSITION_AT.x);
    buildTimeBar(timeGroup, bike);
    bike.target3dLabel = &timeGroup;

    bike.lapCaption = &caption(strip, "LapCaption", "LAP", LAP_X);
    bike.lapLabel =
        &uiLabel(strip, "Lap", "", FIGURE_FONT, MIDDLE, eng::Vec2(LAP_X, FIGURE_Y), FIGURE_SIZE);

    caption(strip, "SpeedCaption", "KM/H", SPEED_X);
    uiLabel(strip, "Speed", "0", FIGURE_FONT, MIDDLE, eng::Vec2(SPEED_X, FIGURE_Y), FIGURE_SIZE)
        .gameObject()
        .addComponent<SpeedReadout>();
}

}  // namespace tr::race_scene
