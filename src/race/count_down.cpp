/*
 * Runs one timed routine that pops the numbers and "GO!" onto a label, starts the race, then
 * shrinks the label and removes the light. Start() hides the label in every game type, but starts
 * the routine only for a type with a countdown whose race was not refused. The race is set running
 * in the same step that shows "GO!", with no wait between.
 */
#include "race/count_down.h"

#include <string>

#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "ui/gradient.h"

namespace tr {
namespace {

constexpr eng::Color SIGNAL_RED{1, 0, 0, 0.5f};
constexpr eng::Color SIGNAL_GREEN{0, 1, 0, 0.5f};
constexpr eng::Color32 GO_TOP{0, 192, 0, 255};
constexpr eng::Color32 GO_BOTTOM{0, 64, 0, 255};
constexpr eng::Color32 COUNT_TOP{192, 0, 0, 255};
constexpr eng::Color32 COUNT_BOTTOM{64, 0, 0, 255};
constexpr float POP_FRACTION = 0.2f;  // the label pops in over a fifth of a step
constexpr float LINGER_STEPS = 3.0f;  // steps the light stays after the label shrinks

bool hasCountdown(GameType gameType) {
    return gameType != GameType::HP && gameType != GameType::SmashAndCrash;
}

}  // namespace

void CountDown::setSignalColor(const eng::Color& c) {
    if (!signal) return;
    auto* r = signal->getComponent<eng::MeshRenderer>();
    if (r && r->material) r->material->color = c;
}

void CountDown::Awake() {
    setSignalColor(SIGNAL_RED);
}

void CountDown::Start() {
    if (interval == 0) interval = DEFAULT_INTERVAL;
    GamePlay* gp = GamePlay::agent;
    const bool refused = gp && gp->raceRefused;
    // A refused race gets no routine, so in these game types its light stays red and the countdown
    // never starts it.
    if (gp && hasCountdown(gp->gameType) && !refused)
        startRoutine("startCountDown", startCountDown());
    // The target games run from the start: their light shows go.
    if (gp && !hasCountdown(gp->gameType)) setSignalColor(SIGNAL_GREEN);
    // show() grows the label back to this scale, so it is read before the label is hidden. The
    // routine started above waits before its first show(), which leaves time for this.
    actualScale = transform().localScale;
    transform().localScale = eng::Vec3(0);
}

void CountDown::show(int i) {
    // The start's pop-ups ("Lap 1", "Level 1") have had the lead-in; the digits take the middle.
    if (GamePlay* race = GamePlay::agent) {
        setShown(race->lapPopUpLabel, false);
        setShown(race->popUpLabel, false);
    }
    auto* label = getComponent<eng::Label>();
    auto* gradient = getComponent<Gradient>();
    SoundBase* bank = SoundBase::Instance;
    if (i == 0) {
        if (gradient) {
            gradient->topColor = GO_TOP;
            gradient->bottomColor = GO_BOTTOM;
        }
        if (label) label->text = "GO!";
        if (bank) bank->play(bank->goNow);
    } else {
        if (gradient) {
            gradient->topColor = COUNT_TOP;
            gradient->bottomColor = COUNT_BOTTOM;
        }
        if (label) label->text = std::to_string(i);
        if (bank) bank->play(bank->countdown);
    }
    // Each text grows from nothing. At an interval of 0.5 the pop takes 0.1 seconds, so it is over
    // before the next text is due.
    transform().localScale = eng::Vec3(0);
    eng::Tweens::scale(gameObject(), actualScale, interval * POP_FRACTION)
        .setEase(eng::Ease::OutBack);
}

// With the lead-in, an interval of 0.5 and a maxValue of 3, "3" shows at 2.5 seconds, "GO!" at 4,
// the label shrinks from 4.5 and the light goes at 6. Without the camera animation the interval
// becomes 0.15, whatever was set, and "GO!" shows at 0.6.
eng::Routine CountDown::startCountDown() {
    GamePlay* gp = GamePlay::agent;
    if (gp && gp->animateCamera)
        co_await eng::WaitSeconds{LEAD_IN_SECONDS};
    else
        interval = FAST_INTERVAL;
    for (int i = maxValue;; --i) {
        // Reached straight after show(0), as the wait comes later in the loop body.
        if (i < 0) {
            // Looked up again because the waits span many frames since gp was read.
            if (GamePlay::agent) GamePlay::agent->startRunning();
            setSignalColor(SIGNAL_GREEN);
            break;
        }
        co_await eng::WaitSeconds{interval};
        show(i);
    }
    co_await eng::WaitSeconds{interval};
    eng::Tweens::scale(gameObject(), eng::Vec3(0), interval * POP_FRACTION)
        .setEase(eng::Ease::InSine);
    co_await eng::WaitSeconds{interval * LINGER_STEPS};
    if (signal) eng::destroy(signal.get());
}

}  // namespace tr
