// Player: the handlebar dashboard (position, lap, timer, fuel and health bars) and the timer
// blink of the last ten seconds.
#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "vehicles/player.h"

namespace tr {

namespace {

// Writes the state of the race to the dashboard labels and bars. updatePositionLabel chooses by
// game type: lap races show rank, lap and fuel, while the target games show the number destroyed
// and hand over to updateTimer, which reuses the position label as a clock and the fuel bar as a
// time bar. Bars are scaled from the full lengths stored in OnAwake, so that must have run first.
// The limit below is compared with whole seconds, so 9.99 s, read as 9, already counts as the last
// ten seconds.
constexpr int LAST_SECONDS = 9;

// Pads to two digits: 7 becomes "07", 12 stays "12".
std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void setScaleX(const eng::Ref<eng::GameObject>& bar, float x) {
    if (bar) bar->transform.localScale.x = x;
}

}  // namespace

// Cuts off instead of rounding. 75.48 s gives whole = 75 and tenths = 48 / 10 = 4, so the text is
// "01.15.40"; the last zero is fixed and carries no reading.
std::string Player::timerText(float gameTime) {
    const int whole = static_cast<int>(gameTime);
    const int tenths = (static_cast<int>(gameTime * 100) % 100) / 10;
    return twoDigits(whole / 60) + "." + twoDigits(whole % 60) + "." + std::to_string(tenths) + "0";
}

// Crossing the line of the last lap counts the bike into a lap past the race's end.
std::string Player::lapText(int lap, int totalLaps) {
    return std::to_string(std::min(lap, totalLaps)) + "/" + std::to_string(totalLaps);
}

void Player::updatePositionLabel() {
    // The race is used without a check, so this may be called only while GamePlay::agent is set.
    GamePlay& race = *GamePlay::agent;
    // The knock-out race reads out its position and lap like the lap race.
    if (race.gameType == GameType::Rally || race.gameType == GameType::KnockOut) {
        if (positionLabel) positionLabel->text = std::to_string(rank);
        if (superscriptLabel) superscriptLabel->text = rankSuffix(rank);
        if (lapLabel) lapLabel->text = lapText(lap, race.totalLaps);
        // Fuel is cut to whole units first, so 57.8 is drawn as 57 and the bar moves in steps.
        setScaleX(fuelBar,
                  orgFuelScaleX_ * static_cast<float>(static_cast<int>(race.fuel)) / FUEL_BAR_FULL);
    } else if (race.gameType == GameType::HP || race.gameType == GameType::SmashAndCrash) {
        if (lapLabel)
            lapLabel->text =
                std::to_string(race.totalDestroyed) + "/" + std::to_string(totalOpponents);
        updateTimer(race);
    }
    // The stored scale is multiplied in before the division, so the share keeps its fraction even
    // when health is a whole number.
    setScaleX(healthBar, orgHealthScaleX_ * race.health / FULL_HEALTH);
}

void Player::updateTimer(GamePlay& race) {
    const int whole = static_cast<int>(race.gameTime);
    minutes_ = whole / 60;
    seconds_ = whole % 60;
    milliSeconds_ = (static_cast<int>(race.gameTime * 100) % 100) / 10;
    mm_ = twoDigits(minutes_);
    ss_ = twoDigits(seconds_);
    mss_ = std::to_string(milliSeconds_);
    time_ = mm_ + "." + ss_ + "." + mss_ + "0";
    if (positionLabel) {
        const double now = eng::Time::realtimeSinceStartup;
        // The label is rewritten only when the text has changed and TIMER_WRITE_INTERVAL has
        // passed, so the clock on screen can lag slightly behind time_.
        if (now - lastInterval_ > TIMER_WRITE_INTERVAL && positionLabel->text != time_) {
            positionLabel->text = time_;
            lastInterval_ = now;
        }
    }
    if (eng::Label* timer = timerColourLabel()) {
        if (minutes_ >= 1 && seconds_ >= 10 && !(timer->color == eng::Color::white())) {
            timer->color = eng::Color::white();
            colorFlag_ = 0;
        }
        if (minutes_ == 0 && seconds_ <= LAST_SECONDS && !(timer->color == eng::Color::yellow()) &&
            colorFlag == 0) {
            colorFlag_ = 1;
            startRoutine("BlinkColor", BlinkColor());
        }
    }
    // The bar shows the share of the allowed time that is left; without an allowance, none.
    if (race.actualGametime <= 0) {
        // The flag limits the log to one line, however often the timer is updated.
        if (!timeBarWarned_) {
            eng::log("Player: actualGametime is 0, the time bar is not drawn");
            timeBarWarned_ = true;
        }
        return;
    }
    // Whole seconds are used here too: 30 left of 120 draws a quarter of the full length.
    setScaleX(fuelBar, orgFuelScaleX_ * static_cast<float>(whole) / race.actualGametime);
}

// Alternates the timer colour, yellow on even counts and white on odd ones, pausing BLINK_SECONDS
// between changes. However the loop ends, the label is left white.
eng::Routine Player::BlinkColor() {
    co_await eng::NextFrame{};
    for (int count = 0; colorFlag == 1; ++count) {
        // The label is fetched anew each round because it may have gone during the wait.
        if (eng::Label* timer = timerColourLabel())
            timer->color = count % 2 == 0 ? eng::Color::yellow() : eng::Color::white();
        co_await eng::WaitSeconds{BLINK_SECONDS};
    }
    if (eng::Label* timer = timerColourLabel()) timer->color = eng::Color::white();
}

// The position label doubles as the timer, so it comes first; clockLabel stands in where there is
// none. The result can be null, and callers check it.
eng::Label* Player::timerColourLabel() const {
    return positionLabel ? positionLabel.get() : clockLabel.get();
}

}  // namespace tr
