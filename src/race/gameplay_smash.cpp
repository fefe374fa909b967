// Race manager: the smash game's per-frame rules, its win sequence and pop-ups, and the
// last-seconds warning both target games share.
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "platform/tween.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "vehicles/player.h"

namespace tr {
namespace {

constexpr float TIME_WARNING_SECONDS = 10;
constexpr float BUSTED_FONT_GROWTH = 1.5f;
constexpr float SMASH_POP_UP_GROW_SECONDS = 0.7f;
constexpr float SMASH_POP_UP_SECONDS = 3;
constexpr float WIN_LAST_PAUSE = 1;

}  // namespace

void GamePlay::manageSmashAndCrash() {
    warnTimeRunningOut();
    // The count stays met on later frames, so the flag test is what keeps the win routine from
    // being started again.
    if (totalDestroyed >= toBeDestroyed && winFlag == 0) {
        winFlag_ = 1;
        startRoutine("displaySmashCrashStats", displaySmashCrashStats());
    }
    // The flag is read again after the block above, and from here the bike drives itself: full
    // throttle, no steering.
    if (winFlag == 1) {
        inputVertical_ = 1;
        inputHorizontal_ = 0;
        turnLightWithPlayer();
    }
    if (player->isKnockedOut == 1) inputHorizontal_ = 0;
}

// Both target games reuse the bike's low-energy flag for their last-seconds warning.
void GamePlay::warnTimeRunningOut() {
    const bool warning = isShowing(popUpLabel);
    // A label already on screen holds the warning back, and the bike's flag stops it from
    // repeating once the label is hidden. Exactly 10 seconds left already counts as running out.
    if (gameTime <= TIME_WARNING_SECONDS && !warning && player->fuelLowFlag == 0) {
        if (popUpLabel) {
            popUpLabel->text = "Time's up";
            popUpLabel->gameObject().setActive(true);
        }
        player->markLowWarningGiven();
        if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->fuelLow);
    } else if (gameTime > TIME_WARNING_SECONDS && player->fuelLowFlag == 1 && warning) {
        setShown(popUpLabel, false);
    }
}

// The win is reported to the bike only after the whole celebration. The bike is tested again
// because it may be gone by then.
eng::Routine GamePlay::displaySmashCrashStats() {
    winFlag_ = 1;
    co_await celebrate(WIN_LAST_PAUSE);
    if (player) player->winTargetGame();
}

void GamePlay::startSmashedPopUp() {
    startRoutine("showSmashedPopUp", showSmashedPopUp());
}

// With 3 of 10 destroyed this gives "Smashed: 3" and "7 remaining"; with none destroyed it states
// the goal instead.
std::string GamePlay::smashedText(int destroyed, int toDestroy, float seconds) {
    if (destroyed > 0) {
        if (destroyed == toDestroy) return "Target\nAchived";
        return "Smashed: " + std::to_string(destroyed) + "\n" +
               std::to_string(toDestroy - destroyed) + " remaining";
    }
    char written[32];
    // The %g format drops trailing zeros, so 60 seconds reads "60" and 7.5 reads "7.5".
    std::snprintf(written, sizeof written, "%g", static_cast<double>(seconds));
    return "Smash " + std::to_string(toDestroy) + " cars\n in " + written + " seconds.";
}

eng::Routine GamePlay::showSmashedPopUp() {
    const bool busted = player && player->isKnockedOut == 1;
    eng::log("showSmashedPopUp: " + std::to_string(busted ? 1 : 0));
    if (!lapPopUpLabel) co_return;
    eng::Label& label = *lapPopUpLabel;
    // Sized from the label's own size, so a second bust call does not grow it again.
    if (smashPopUpFontSize_ == 0) smashPopUpFontSize_ = label.fontSize;
    if (busted) {
        // The cast cuts the fraction: a size of 25 grows to 37.5 and is set as 37.
        label.fontSize =
            static_cast<int>(static_cast<float>(smashPopUpFontSize_) * BUSTED_FONT_GROWTH);
        label.text = "Busted";
    } else {
        label.text = smashedText(totalDestroyed, toBeDestroyed, gameTime);
        if (totalDestroyed <= 0) eng::log("showing...");
    }
    // Shrunk to nothing before it is activated, so the label does not flash at full size before
    // the tween grows it.
    label.transform().localScale = eng::Vec3(0);
    label.gameObject().setActive(true);
    eng::Tweens::scale(label.gameObject(), lapPopUpLabelScale, SMASH_POP_UP_GROW_SECONDS)
        .setEase(eng::Ease::OutBack);
    co_await eng::WaitSeconds{SMASH_POP_UP_SECONDS};
    setShown(lapPopUpLabel, false);
}

}  // namespace tr
