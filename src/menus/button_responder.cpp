#include "menus/button_responder.h"

#include "menus/level_selection.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "race/replay_playback.h"
#include "race/sound_base.h"
#include "results/race_completed_stats.h"

namespace tr {
namespace {

constexpr char MAIN_MENU[] = "MainMenu";
constexpr char LEVEL_SELECTION[] = "LevelSelection";

}  // namespace

void ButtonResponder::OnButtonClicked() {
    respondToButtonClick();
}

void ButtonResponder::respondToButtonClick() {
    if (SoundBase* bank = SoundBase::Instance) bank->play(bank->click);
    if (waitsForResultsCount()) return;
    switch (buttonNumber) {
        case NEXT:
            if (RaceCompletedStats* stats = RaceCompletedStats::agent) {
                stats->respondToNextButton();
            } else {
                eng::log("ButtonResponder: no results sequence to take the Next button");
            }
            break;
        case HOME:
            eng::Scenes::load(MAIN_MENU);
            break;
        case RESTART:
            restart();
            break;
        case LEVELS_WITH_MENU_MUSIC:
            levelsWithMenuMusic();
            break;
        case LEVELS:
            eng::Scenes::load(LEVEL_SELECTION);
            break;
        case WATCH_REPLAY:
            watchReplay();
            break;
        default:
            break;
    }
}

void ButtonResponder::OnUpdate() {
    if (buttonNumber != HOME && buttonNumber != LEVELS) return;
    const LevelSelection* levels = LevelSelection::agent;
    isEnabled = !(levels && levels->animationFlag == LEVEL_SELECTION_ANIMATING);
}

// Leaving the results sequence mid-count would skip its save, so every button but Next
// waits for the count's end.
bool ButtonResponder::waitsForResultsCount() const {
    const RaceCompletedStats* stats = RaceCompletedStats::agent;
    return buttonNumber != NEXT && stats && stats->animationFlag != RaceCompletedStats::STAGE_DONE;
}

void ButtonResponder::watchReplay() {
    ReplayPlayback::request(ReplayPlayback::sayWhyOn(&gameObject()));
}

// A race paused with the sound off restarts with it on.
void ButtonResponder::restart() {
    if (SoundBase* bank = SoundBase::Instance; bank && bank->source) bank->source->mute = false;
    eng::Scenes::reload();
}

// The race music gives way to the looping menu music; a silent source stays silent (the level
// screen starts its own music when it has some).
void ButtonResponder::levelsWithMenuMusic() {
    SoundBase* bank = SoundBase::Instance;
    if (bank && bank->source && bank->source->isPlaying()) {
        eng::AudioSource& source = *bank->source;
        source.stop();
        source.mute = false;
        source.clip = bank->menuMusic;
        source.loop = true;
        source.play();
    }
    eng::Scenes::load(LEVEL_SELECTION);
}

}  // namespace tr
