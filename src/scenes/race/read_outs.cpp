#include "scenes/race/read_outs.h"

#include <algorithm>

#include "hud/read_out_layout.h"
#include "hud/vu_text_updater.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "scenes/scene_kit.h"
#include "ui/vu_bar_updater.h"

namespace tr::race_scene {
namespace {

using scenes::MIDDLE;
using scenes::uiElement;
using scenes::uiLabel;
using Number = VuTextUpdater::Label;

// Drawn over the race interface's lower layers, under the pause and game-over screens.
constexpr int READ_OUT_ORDER = 12;
// The strip: centred at the top, narrow enough to stay between the standings and the map
// at 4:3, and dropped below them in a portrait window (ReadOutLayout).
constexpr eng::Vec2 STRIP_SIZE{580, 120};
constexpr eng::Vec2 TOP_MIDDLE{0.5f, 1};
// Captions sit over their figures.
constexpr float CAPTION_Y = 44;
constexpr int CAPTION_FONT = 20;
constexpr float FIGURE_Y = -10;
constexpr int FIGURE_FONT = 44;
const eng::Color CAPTION_COLOUR(1, 0.85f, 0.3f, 1);
// Position figure (right-aligned, so two digits grow away from the suffix), with the suffix
// over the field size at its right.
constexpr eng::Vec2 POSITION_AT{-205, -14};
constexpr eng::Vec2 POSITION_SIZE{140, 80};
constexpr int POSITION_FONT = 76;
constexpr eng::Vec2 SUFFIX_AT{103, 24};
constexpr eng::Vec2 SUFFIX_SIZE{50, 36};
constexpr int SUFFIX_FONT = 30;
constexpr eng::Vec2 FIELD_AT{105, -22};
constexpr eng::Vec2 FIELD_SIZE{54, 32};
constexpr int FIELD_FONT = 26;
constexpr eng::Vec2 POSITION_CAPTION_AT{-190, CAPTION_Y};
// The lap read-out, with the race clock over it.
constexpr float LAP_X = 15;
constexpr eng::Vec2 LAP_SIZE{160, 56};
constexpr int LAP_FONT = 32;
constexpr eng::Vec2 RACE_CLOCK_SIZE{160, 28};
constexpr int RACE_CLOCK_FONT = 24;
// The target games: the time left with its caption over it and its gauge under it,
// shrinking from its right end; the count of takedowns or smashes beside it.
constexpr eng::Vec2 CLOCK_AT{-175, FIGURE_Y};
constexpr eng::Vec2 CLOCK_SIZE{200, 56};
constexpr int CLOCK_FONT = 40;
// A little closer over the clock than the other captions, so the police chase's lifted clock
// keeps its caption clear of the target meter at 4:3.
constexpr eng::Vec2 TIME_CAPTION_AT{0, 46};
constexpr eng::Vec2 TIME_BAR_AT{0, -40};
constexpr eng::Vec2 TIME_BAR_SIZE{190, 8};
constexpr float COUNT_X = 20;
constexpr eng::Vec2 COUNT_SIZE{130, 56};
constexpr eng::Vec2 COUNT_CAPTION_SIZE{130, 28};
// Speed and nitro, on the right in every game type.
constexpr float SPEED_X = 162;
constexpr eng::Vec2 SPEED_SIZE{100, 56};
constexpr float NITRO_X = 256;
constexpr eng::Vec2 NITRO_SIZE{70, 56};
constexpr eng::Vec2 NITRO_CAPTION_SIZE{80, 28};
constexpr eng::Vec2 CAPTION_SIZE{100, 28};

const eng::Color READ_OUT_RING{0, 0, 0, 0.85f};
constexpr float FONT_PER_RING_PIXEL = 24;

eng::Label& caption(eng::GameObject& parent, const std::string& name, const std::string& text,
                    eng::Vec2 at, eng::Vec2 size = CAPTION_SIZE) {
    eng::Label& l = uiLabel(parent, name, text, CAPTION_FONT, MIDDLE, at, size);
    l.color = CAPTION_COLOUR;
    return l;
}

// A label that shows label `number` of the race, reading `first` until it first refreshes.
eng::Label& live(eng::GameObject& parent, const std::string& name, Number number, int font,
                 eng::Vec2 at, eng::Vec2 size, const std::string& first = "") {
    eng::Label& l = uiLabel(parent, name, first, font, MIDDLE, at, size);
    l.gameObject().addComponent<VuTextUpdater>().number = number;
    // The figures stand against the sky, white clouds and the sun among it: a dark ring as
    // thick as the strokes keeps them readable there.
    if (auto* ring = l.gameObject().getComponent<eng::Outline>()) {
        ring->effectColor = READ_OUT_RING;
        const float width = std::max(1.0f, static_cast<float>(font) / FONT_PER_RING_PIXEL);
        ring->effectDistance = {width, -width};
    }
    return l;
}

void buildPosition(eng::GameObject& strip) {
    eng::Label& position =
        live(strip, "Position", Number::RANK, POSITION_FONT, POSITION_AT, POSITION_SIZE);
    position.alignment = eng::TextAlign::MiddleRight;
    // Suffix and field size hang on the figure, so they show and hide with it.
    eng::GameObject& figure = position.gameObject();
    live(figure, "Superscript", Number::RANK_SUFFIX, SUFFIX_FONT, SUFFIX_AT, SUFFIX_SIZE)
        .alignment = eng::TextAlign::MiddleLeft;
    live(figure, "FieldSize", Number::FIELD_SIZE, FIELD_FONT, FIELD_AT, FIELD_SIZE).alignment =
        eng::TextAlign::MiddleLeft;
    live(strip, "PositionCaption", Number::COUNT_CAPTION, CAPTION_FONT, POSITION_CAPTION_AT,
         COUNT_CAPTION_SIZE)
        .color = CAPTION_COLOUR;
}

void buildLapRace(eng::GameObject& strip) {
    buildPosition(strip);
    live(strip, "RaceClock", Number::CLOCK, RACE_CLOCK_FONT, eng::Vec2(LAP_X, CAPTION_Y),
         RACE_CLOCK_SIZE);
    live(strip, "Lap", Number::LAP_OR_SMASHES, LAP_FONT, eng::Vec2(LAP_X, FIGURE_Y), LAP_SIZE);
}

void buildTimeBar(eng::GameObject& clock, Player& bike) {
    eng::GameObject& frame = uiElement(clock, "TimeBarFrame", MIDDLE, TIME_BAR_AT, TIME_BAR_SIZE);
    frame.addComponent<eng::Image>().color = eng::Color(0, 0, 0, 0.5f);
    frame.addComponent<VuBarUpdater>();
    eng::GameObject& fill =
        uiElement(frame, "TimeBar", eng::Vec2(0, 0.5f), eng::Vec2(0), TIME_BAR_SIZE);
    eng::rectOf(fill).pivot = eng::Vec2(0, 0.5f);
    fill.addComponent<eng::Image>().color = eng::Color::yellow();
    bike.fuelBar = &fill;
}

void buildTargetGame(eng::GameObject& strip, Player& bike, GameType gameType) {
    // The police chase lifts its clock at start by a share of the screen height
    // (VuTextUpdater), so it is laid out that much lower at the reference height.
    const float lift = gameType == GameType::HP
                           ? VuTextUpdater::clockLift(static_cast<int>(scenes::LAYOUT_SCREEN.y))
                           : 0;
    eng::Label& clock = live(strip, "Clock", Number::CLOCK, CLOCK_FONT,
                             eng::Vec2(CLOCK_AT.x, CLOCK_AT.y - lift), CLOCK_SIZE);
    // The caption and gauge ride with the clock.
    eng::GameObject& clockObject = clock.gameObject();
    caption(clockObject, "TimeCaption", "TIME", TIME_CAPTION_AT);
    buildTimeBar(clockObject, bike);
    bike.target3dLabel = &clockObject;
    bike.clockLabel = &clock;

    live(strip, "CountCaption", Number::COUNT_CAPTION, CAPTION_FONT, eng::Vec2(COUNT_X, CAPTION_Y),
         COUNT_CAPTION_SIZE)
        .color = CAPTION_COLOUR;
    const eng::Vec2 countAt(COUNT_X, FIGURE_Y);
    // The smash count is a live label; the takedowns are the bike's own dashboard read-out.
    if (gameType == GameType::SmashAndCrash) {
        live(strip, "Count", Number::LAP_OR_SMASHES, FIGURE_FONT, countAt, COUNT_SIZE);
        return;
    }
    bike.lapLabel = &uiLabel(strip, "Count", "", FIGURE_FONT, MIDDLE, countAt, COUNT_SIZE);
}

void buildSpeedAndNitro(eng::GameObject& strip) {
    caption(strip, "SpeedCaption", "KM/H", eng::Vec2(SPEED_X, CAPTION_Y));
    live(strip, "Speed", Number::SPEED, FIGURE_FONT, eng::Vec2(SPEED_X, FIGURE_Y), SPEED_SIZE, "0");
    caption(strip, "NitroCaption", "NITRO", eng::Vec2(NITRO_X, CAPTION_Y), NITRO_CAPTION_SIZE);
    live(strip, "NitroCount", Number::NITRO_COUNT, FIGURE_FONT, eng::Vec2(NITRO_X, FIGURE_Y),
         NITRO_SIZE);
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

    const GameType gameType = GamePlay::raceGameType();
    if (isTargetGame(gameType))
        buildTargetGame(strip, bike, gameType);
    else
        buildLapRace(strip);
    buildSpeedAndNitro(strip);
}

}  // namespace tr::race_scene
