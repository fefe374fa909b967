/*
 * Carries out a press according to the button's role: stepping the results sequence on, loading
 * another scene or asking for a replay. Apart from the click sound, a press does nothing while
 * RaceCompletedStats::agent is null.
 */
#include "results/results_button.h"

#include "platform/scene.h"
#include "race/replay_playback.h"
#include "race/sound_base.h"
#include "results/race_completed_stats.h"

namespace tr {

void ResultsButton::OnButtonClicked() {
    if (SoundBase::Instance) SoundBase::Instance->play(SoundBase::Instance->click);
    RaceCompletedStats* stats = RaceCompletedStats::agent;
    switch (role) {
        case Role::Next:
            // Passed on at whatever stage the sequence has reached, unlike the other roles, so
            // respondToNextButton has to cope with a press during the count.
            if (stats) stats->respondToNextButton();
            return;
        case Role::Restart:
            // Leaving mid-count would skip the save, so the other buttons wait for its end.
            if (stats && stats->animationFlag == RaceCompletedStats::STAGE_DONE)
                eng::Scenes::load("GamePlay");
            return;
        case Role::Home:
            if (stats && stats->animationFlag == RaceCompletedStats::STAGE_DONE)
                eng::Scenes::load("MainMenu");
            return;
        case Role::WatchReplay:
            if (stats && stats->animationFlag == RaceCompletedStats::STAGE_DONE) watchReplay();
            return;
    }
}

void ResultsButton::watchReplay() {
    ReplayPlayback::request(ReplayPlayback::sayWhyOn(&gameObject()));
}

}  // namespace tr
