#pragma once
// What the race and its bikes ask of the screens over them (the crash alert, the finishing
// table, the results sequence), which live in folders above the race: each screen fills in
// its part when it wakes and empties it when it goes, so an empty part reads as no such screen.
// The crash alert's counts are kept here too, for the race telemetry.
#include <functional>

#include "race/race_scene_state.h"

namespace tr {

struct RaceScreens {
    // The finishing table writes a vehicle's time at its rank (1-based).
    static inline std::function<void(int rank, float seconds)>& finishTime =
        RaceSceneState::current.finishTime;
    // Whether the results sequence has got as far as playing over a silent engine.
    static inline std::function<bool()>& engineSilenced = RaceSceneState::current.engineSilenced;
    // Takes the crash alert's continue as a player would, when the alert is up.
    static inline std::function<void()>& takeContinue = RaceSceneState::current.takeContinue;

    // Crash alerts shown and continues taken in this race; cleared when an alert is created.
    static inline int& crashesShown = RaceSceneState::current.crashesShown;
    static inline int& continuesTaken = RaceSceneState::current.continuesTaken;

    static void writeFinishTime(int rank, float seconds) {
        if (finishTime) finishTime(rank, seconds);
    }
    static bool silentEngine() { return engineSilenced && engineSilenced(); }
};

}  // namespace tr
