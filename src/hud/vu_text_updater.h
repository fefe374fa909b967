#pragma once
// A live race label: every frame it reads the race manager and the player's bike and rewrites
// its text, only when the text changed, by the scene-set `number` (Label below). Speed and
// clock refresh at most every updateInterval seconds of real time; the nitro count pops.
#include <optional>
#include <string>

#include "platform/routine.h"
#include "progress/progress_keys.h"
#include "ui/vu_label.h"

namespace tr {

class GamePlay;
class Player;

class VuTextUpdater : public VuLabel {
  public:
    // The `number` values.
    enum Label {
        DISTANCE = 1,
        RANK = 2,
        LAP_OR_SMASHES = 3,
        RANK_SUFFIX = 4,
        SPEED = 5,
        CLOCK = 6,
        NITRO_COUNT = 7,
        FIELD_SIZE = 8,
        COUNT_CAPTION = 9,
        SAVED_CAPTION = 10,
    };
    static constexpr float SPEED_INTERVAL = 0.05f;
    static constexpr float CLOCK_INTERVAL = 0.1f;
    // Road speed (units per 1/60 s) read out as km/h: half of it, times 180.
    static constexpr float KMH_PER_SPEED = 0.5f * 180;
    static constexpr float NITRO_POP = 1.5f;
    // The police chase lifts its clock by this share of the screen height.
    static constexpr int CLOCK_LIFT = 40;
    static constexpr double CLOCK_LIFT_PER = 768.0;
    // The smash game darkens its count's outline this long after the start.
    static constexpr float OUTLINE_DELAY = 0.01f;

    float updateInterval = 0;
    double lastInterval = 0;

    void Start() override;
    void Update() override;

    // The text of label `number` for this race and bike; nothing for a number it does not know.
    static std::optional<std::string> textFor(int number, const GamePlay& race, const Player& bike);
    // The speed read-out; rolling back reads as standing still.
    static int kmh(float speedZ);
    // How far the police chase lifts its clock on a screen this high, in screen pixels.
    static float clockLift(int screenHeight);

  private:
    void hideFor(GameType gameType);
    void liftClock();
    // True when a throttled label may refresh now (and then counts this as its refresh).
    bool due(float period);
    eng::Routine darkenOutline();
};

}  // namespace tr
