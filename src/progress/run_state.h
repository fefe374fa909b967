#pragma once
// What the game keeps for as long as the process runs, through every scene load: the switches
// of the command line, the help cards put away and the advert bridge's requests (RunState, one
// value, so a replay takes and puts back all of it at once), and the objects that live for the
// whole run (RunObjects, which a replay leaves alone). The classes that own these names reach
// them through references into `current`. The engine's clocks, generator and input stay in the
// engine; what lives as long as one scene is in race/race_scene_state.h (a race),
// ui/menu_scene_state.h (a menu screen) and ui/interface_state.h (any scene's interface).
#include <functional>
#include <string>

namespace tr {

class AdsHandler;
class ReplayPlayback;
class SoundBase;

// Developer switches, set from the command line; the main menu copies them onto its components.
struct DeveloperSwitches {
    bool deletePrefs = false;
    bool unlockAllCars = false;
    bool unlockAllLevels = false;
    bool unlockModes = false;
};

// How well the computer rider rides. A novice holds the throttle and steers only to keep
// clear of crashes; a club rider also takes the pick-ups on its line and fires each nitro
// charge at once; an expert rides for the pick-ups (fuel first when low) and keeps its charges
// for a rival it has tailed, for a low tank and for the last stretch, on a straight.
enum class RiderSkill { Novice, Club, Expert };

enum class RewardVideoStatus {
    none = 0,
    completeWatched = 1,
    inCompleteWatched = 2,
    giveReward = 3,
    dontGiveReward = 4,
};

// When an interstitial is asked for: at a break in play (a race's end), or as play is
// interrupted (a crash, a pause), where an advert would come between the player and the alert.
enum class AdMoment { Break, Interruption };

struct RunState {
    // The help cards of the target games the player put away until the game closes.
    int dontShowPoliceChaseAlert = 0;
    int dontShowSmashAlert = 0;
    // The computer rider drives the bike; the menus press their choice by themselves.
    bool autopilot = false;
    bool menuAutopilot = false;
    RiderSkill autopilotSkill = RiderSkill::Expert;
    // Off keeps the computer rider's nitro charges unfired.
    bool autopilotNitro = true;
    DeveloperSwitches switches;

    // The platform hub's requests and answers (leaderboards, achievements, adverts).
    int lbNumber = 0;
    int lbScore = 0;
    bool lbLaunch = false;
    bool achLaunch = false;
    bool interstitialLaunch = false;
    bool rewardvideoAdLaunched = false;
    int isVideoWatched = 0;
    int rewardFlag = 0;
    RewardVideoStatus rewardVideoStatus = RewardVideoStatus::none;
    // The rewarded-video exchange with the platform side.
    int vehicleNum = 0;
    int rewardVideoHandlerInstance = 0;
    bool rewardBasedVideoIsLoaded = false;
    // The moment of the last interstitial asked for, and the seconds of play since one was
    // last shown (-1: none yet). A replay starts from its race's, so its cards come and go
    // as they did.
    AdMoment interstitialMoment = AdMoment::Break;
    double secondsSinceInterstitial = -1;

    // The levels beyond the first the main menu asks of a game type before the next opens (the
    // smash mode after lap races, the police chase after smash mode); the level selection
    // marks an unlock by the same counts, in a later scene.
    static constexpr int DEFAULT_LEVELS_TO_UNLOCK = 5;
    int smashLevelsToUnlock = DEFAULT_LEVELS_TO_UNLOCK;
    int policeLevelsToUnlock = DEFAULT_LEVELS_TO_UNLOCK;

    static RunState current;
    // A fresh run, as the process starts.
    static void reset() { current = RunState{}; }
};

inline RunState RunState::current{};

// The objects that live for the whole run, and the guard that keeps their one copy.
struct RunObjects {
    SoundBase* soundBank = nullptr;
    AdsHandler* adsHandler = nullptr;
    bool liveScriptCreated = false;
    // The app's in-game replay, and what the end screens asked of it since the last frame.
    ReplayPlayback* replayPlayback = nullptr;
    bool replayRequested = false;
    bool replayLeaving = false;
    std::function<void(const std::string& reason)> replayRefused;
    // Buttons write where they show and what presses them to the log (--log-buttons).
    bool logButtons = false;

    static RunObjects current;
    static void reset() { current = RunObjects{}; }
};

inline RunObjects RunObjects::current{};

}  // namespace tr
