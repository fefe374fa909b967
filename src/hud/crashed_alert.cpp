/*
 * Takes a crash from the bike's flags to the player's choice. Update sees a flag and starts
 * ShowCrashedAlert, which pauses the race, waits, then shows the panel and turns the hearing off.
 * ResumeGame undoes those steps and moves the flags to their Continued values, which resetFlags
 * clears a little later. RestartGame and LevelSelection clear the flags themselves before they
 * change the scene.
 */
#include "hud/crashed_alert.h"

#include "bridges/jc_bridge.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "race/game_play.h"
#include "race/race_screens.h"
#include "race/shown.h"
#include "race/sound_base.h"
#include "vehicles/player.h"

namespace tr {

void setRaceHearing(bool on) {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    if (auto* listener = race->getComponent<eng::AudioListener>()) listener->enabled = on;
}

namespace {

void offAnimations() {
    if (GamePlay::player) GamePlay::player->OffAnimations();
}

// The bank's source survives the scene: music muted by a pause must not stay muted.
void unmuteMusic() {
    if (SoundBase* bank = SoundBase::Instance; bank && bank->source) bank->source->mute = false;
}

}  // namespace

void CrashedAlert::Awake() {
    agent = this;
    RaceScreens::crashesShown = 0;
    RaceScreens::continuesTaken = 0;
    // The hook captures this object, so OnDestroy has to take it away again.
    RaceScreens::takeContinue = [this] {
        if (isUp()) ResumeGame();
    };
}

void CrashedAlert::OnDestroy() {
    // If another alert has taken over agent, the hook is that one's too and must stay.
    if (agent != this) return;
    agent = nullptr;
    RaceScreens::takeContinue = nullptr;
}

void CrashedAlert::Start() {
    setShown(crashAlert, false);
}

void CrashedAlert::Update() {
    const GamePlay* race = GamePlay::agent;
    if (!race || race->isPaused != 0) return;
    // The Continued values are not listed, so a crash already continued does not count again.
    if (Player::sideHitFlag == SideHit::Right || Player::sideHitFlag == SideHit::Left ||
        Player::opponentHitFlag == OpponentHit::HealthGone)
        startCrash();
}

// The routine's first step pauses the race at once, so two flags raised together, or a
// flag still raised next frame, start no second routine.
void CrashedAlert::startCrash() {
    startRoutine("ShowCrashedAlert", ShowCrashedAlert());
}

eng::Routine CrashedAlert::ShowCrashedAlert() {
    GamePlay* race = GamePlay::agent;
    if (!race) co_return;
    race->emptyHealth();
    eng::Tweens::shake(race->gameObject(), SHAKE_AMOUNT, SHAKE_SECONDS);
    race->pause();
    co_await eng::WaitSeconds{ALERT_DELAY_SECONDS};
    setShown(crashAlert, true);
    RaceScreens::crashesShown += 1;
    setRaceHearing(false);
    offAnimations();
    JCBridge::LaunchAdInterstitial(AdMoment::Interruption);
}

bool CrashedAlert::isUp() const {
    return crashAlert && crashAlert->activeSelf();
}

void CrashedAlert::ResumeGame() {
    GamePlay* race = GamePlay::agent;
    if (!race) return;
    // Also refuses a continue during the delay before the panel shows, which would otherwise
    // refill health and count as taken.
    if (!isUp()) {
        eng::log("CrashedAlert: continue ignored, no alert is up");
        return;
    }
    setRaceHearing(true);
    setShown(crashAlert, false);
    offAnimations();
    const bool sideCrash =
        Player::sideHitFlag == SideHit::Right || Player::sideHitFlag == SideHit::Left;
    // Called while the flags still tell which kind of crash it was.
    if (GamePlay::player) GamePlay::player->restartAfterCrash(sideCrash);
    // A flag left at Right, Left or HealthGone would make Update start another crash in the first
    // unpaused frame.
    if (Player::sideHitFlag == SideHit::Right) Player::sideHitFlag = SideHit::ContinuedRight;
    if (Player::sideHitFlag == SideHit::Left) Player::sideHitFlag = SideHit::ContinuedLeft;
    if (Player::opponentHitFlag == OpponentHit::HealthGone)
        Player::opponentHitFlag = OpponentHit::Continued;
    race->resume();
    race->refillHealth(Player::FULL_HEALTH);
    RaceScreens::continuesTaken += 1;
    startRoutine("resetFlags", resetFlags());
}

eng::Routine CrashedAlert::resetFlags() {
    // For these 0.6 seconds the flags keep their Continued values.
    co_await eng::WaitSeconds{FLAG_RESET_SECONDS};
    clearCrashFlags();
}

void CrashedAlert::RestartGame() {
    clearCrashFlags();
    unmuteMusic();
    eng::Scenes::reload();
}

void CrashedAlert::LevelSelection() {
    clearCrashFlags();
    unmuteMusic();
    // The source outlives the scene, so the music would otherwise play on after leaving.
    if (SoundBase* bank = SoundBase::Instance; bank && bank->source && bank->source->isPlaying())
        bank->source->stop();
    if (eng::Scenes::has(LEVEL_SELECTION_SCENE)) {
        eng::Scenes::load(LEVEL_SELECTION_SCENE);
        return;
    }
    eng::log("CrashedAlert: no level screen yet, back to the start screen");
    eng::Scenes::load(START_SCENE);
}

}  // namespace tr
