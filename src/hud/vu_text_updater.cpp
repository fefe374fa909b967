/*
 * Turns race and bike state into the text of one label, chosen by its number. Start settles what
 * depends on the game type, once: which labels hide, where the clock sits and how an outline
 * looks. Update then runs each frame, passes speed and clock through a real-time throttle, asks
 * textFor for the string and hands it to the base label. The text functions keep no state, so the
 * same race and bike give the same text.
 */
#include "hud/vu_text_updater.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "ui/gradient.h"
#include "vehicles/player.h"

namespace tr {

namespace {

// A float truncated toward zero, held inside the int range (a wild value must not overflow).
int truncated(double v) {
    // NaN is the one value unequal to itself; clamp would let it through, and converting it to int
    // is undefined.
    if (!(v == v)) return 0;
    constexpr double LOW = std::numeric_limits<int>::min();
    constexpr double HIGH = std::numeric_limits<int>::max();
    // Clamped before the cast: 12.9 gives 12, -3.7 gives -3 and 1e12 gives 2147483647.
    return static_cast<int>(std::clamp(std::trunc(v), LOW, HIGH));
}

std::string lapOrSmashes(const GamePlay& race, const Player& bike) {
    if (race.gameType == GameType::SmashAndCrash)
        return std::to_string(race.totalDestroyed) + "/" + std::to_string(race.toBeDestroyed);
    // Past the last line the bike counts a lap beyond the race: the read-out stops at the last.
    return "LAP: " + Player::lapText(bike.lap, race.totalLaps);
}

std::string countCaption(GameType gameType) {
    if (gameType == GameType::HP) return "takedowns";
    if (gameType == GameType::SmashAndCrash) return "smashes";
    return "position";
}

}  // namespace

std::optional<std::string> VuTextUpdater::textFor(int number, const GamePlay& race,
                                                  const Player& bike) {
    switch (number) {
        case DISTANCE:
            return stringIn00xFormat(truncated(bike.distance)) + " Units";
        case RANK:
            return std::to_string(bike.rank);
        case LAP_OR_SMASHES:
            return lapOrSmashes(race, bike);
        case RANK_SUFFIX:
            return std::string(Vehicle::rankSuffix(bike.rank));
        case SPEED:
            return std::to_string(kmh(bike.speed.z));
        case CLOCK:
            return Player::timerText(race.gameTime);
        case NITRO_COUNT:
            return std::to_string(race.nitroCount);
        case FIELD_SIZE:
            // One is added for the player's own bike: 5 opponents read "/6".
            return "/" + std::to_string(race.totalOpponents + 1);
        case COUNT_CAPTION:
            return countCaption(race.gameType);
        case SAVED_CAPTION:
            return isTargetGame(race.gameType) ? "saved time" : "saved fuel";
        default:
            return std::nullopt;
    }
}

int VuTextUpdater::kmh(float speedZ) {
    // A speedometer reads how fast, not which way: rolling back reads 0, not a negative figure.
    if (!(speedZ > 0)) return 0;
    // The fraction is dropped, not rounded: a speed of 0.33 makes 29.7 and reads 29.
    return truncated(static_cast<double>(speedZ) * KMH_PER_SPEED);
}

float VuTextUpdater::clockLift(int screenHeight) {
    // Proportional to the height: 768 pixels give a lift of 40, 1536 give 80.
    return static_cast<float>(screenHeight * CLOCK_LIFT / CLOCK_LIFT_PER);
}

void VuTextUpdater::Start() {
    VuLabel::Start();
    if (!textComponent) eng::log("VuTextUpdater: no label on '" + gameObject().name + "'");
    if (number < DISTANCE || number > SAVED_CAPTION)
        eng::log("VuTextUpdater: '" + gameObject().name + "' has no label number " +
                 std::to_string(number) + ", its text is left alone");
    // The game type is applied only here, so a label that starts before the race manager exists is
    // neither hidden nor moved.
    if (!GamePlay::agent) return;
    hideFor(GamePlay::agent->gameType);
}

void VuTextUpdater::hideFor(GameType gameType) {
    if (gameType == GameType::HP) {
        if (number == RANK || number == LAP_OR_SMASHES) gameObject().setActive(false);
        if (number == CLOCK) liftClock();
    } else if (gameType == GameType::SmashAndCrash) {
        if (number == RANK) gameObject().setActive(false);
        if (number == LAP_OR_SMASHES) startRoutine("darkenOutline", darkenOutline());
    }
}

void VuTextUpdater::liftClock() {
    eng::RectTransform& rect = eng::rectOf(gameObject());
    const eng::Canvas* canvas = rect.canvas();
    // Dividing by the scale turns pixels into layout units: 40 pixels at scale 2 move the clock 20
    // units. A missing canvas or a scale of zero counts as 1.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The lift is in screen pixels; the label is placed in the canvas's layout units.
    rect.anchoredPosition.y += clockLift(eng::Input::screenHeight()) / (scale > 0 ? scale : 1.0f);
}

eng::Routine VuTextUpdater::darkenOutline() {
    co_await eng::WaitSeconds{OUTLINE_DELAY};
    if (auto* gradient = getComponent<Gradient>()) gradient->enabled = false;
    if (auto* outline = getComponent<eng::Outline>()) outline->effectColor = eng::Color::black();
}

bool VuTextUpdater::due(float period) {
    updateInterval = period;
    const double now = eng::Time::realtimeSinceStartup;
    // Real time keeps the refresh going when game time is stopped. A refusal leaves lastInterval
    // alone, so the wait is not prolonged.
    if (!(lastInterval + updateInterval < now)) return false;
    lastInterval = now;
    return true;
}

void VuTextUpdater::Update() {
    const GamePlay* race = GamePlay::agent;
    const Player* bike = GamePlay::player;
    if (!race || !bike || !textComponent) return;
    // The number is tested first because due() records a refresh as it answers.
    if (number == SPEED && !due(SPEED_INTERVAL)) return;
    if (number == CLOCK && !due(CLOCK_INTERVAL)) return;
    const std::optional<std::string> text = textFor(number, *race, *bike);
    if (!text) return;
    // show stands first in the condition so that every label is written; only the pop is limited
    // to the nitro count.
    if (show(*text) && number == NITRO_COUNT) scaleEffect(NITRO_POP);
}

}  // namespace tr
