#pragma once
// What lives as long as one race scene: the scene's components that others reach by name, the
// bike's crash and nitro cycles, the crash alert's counts, the screens' hooks and the rivals'
// shared counters. The race scene's builder starts it afresh, so nothing of one race leaks
// into the next; the classes that own these names reach them through references into
// `current`. What outlives scenes is in progress/run_state.h.
#include <functional>
#include <vector>

#include "platform/ref.h"
#include "progress/run_state.h"
#include "ui/interface_state.h"
#include "ui/menu_scene_state.h"

namespace eng {
class GameObject;
}

namespace tr {

class AnimationHandling;
class ButtonResponderPause;
class CrashedAlert;
class GamePlay;
class MapManager;
class Player;
class RaceComplete;
class RaceCompletedStats;
class Standings;
class ThemeHolder;

// The side-crash cycle (`sideHitFlag`): a crash with the bike on the right (x > 0) or the left
// half of the road, continued from the crash alert, then recovering until the alert clears it.
enum class SideHit : int {
    None = 0,
    Right = 1,
    Left = -1,
    ContinuedRight = 2,
    ContinuedLeft = -2,
    Recovering = 3,
};
// A hit that used up the health (`opponentHitFlag`), then continued from the crash alert.
enum class OpponentHit : int { None = 0, HealthGone = 1, Continued = 2 };
// The nitro's camera cycle (`isNitroOn`): burning, slowing back to top speed, idle.
enum class NitroState : int { Burning = 1, Slowing = 2, Idle = 3 };

struct RaceSceneState {
    // The scene's components, each registered by its creation step.
    GamePlay* gamePlay = nullptr;
    Player* player = nullptr;
    MapManager* mapManager = nullptr;
    ThemeHolder* themeHolder = nullptr;
    Standings* standings = nullptr;
    AnimationHandling* animationHandling = nullptr;
    CrashedAlert* crashedAlert = nullptr;
    ButtonResponderPause* pauseResponder = nullptr;
    RaceComplete* raceComplete = nullptr;
    RaceCompletedStats* raceCompletedStats = nullptr;

    // The bike's contract with the crash alert and the camera.
    SideHit sideHitFlag = SideHit::None;
    OpponentHit opponentHitFlag = OpponentHit::None;
    NitroState isNitroOn = NitroState::Idle;

    // What the race asks of the screens over it (see race/race_screens.h), and the crash
    // alert's counts for the telemetry.
    std::function<void(int rank, float seconds)> finishTime;
    std::function<bool()> engineSilenced;
    std::function<void()> takeContinue;
    int crashesShown = 0;
    int continuesTaken = 0;

    // The rivals' shared counters: nitro at the start handed out, police-target liveries
    // handed out, random liveries worn (bit i), riders whose standing clip started.
    bool opponentNitroAtStart = false;
    int policeLiveriesHandedOut = 0;
    unsigned liveriesWorn = 0;
    int ridersStarted = 0;

    // Boxes of the interface, in screen pixels from the bottom, set every frame: the read-out
    // strip (its layout sets it; rival labels, pop-ups and markers keep below its lower edge,
    // and boards over the road fade behind it) and the see-through route map (its manager
    // sets it; boards fade behind it too).
    struct ScreenBox {
        float left = 0, bottom = -1, right = 0, top = -1;
        bool known() const { return top >= 0; }
    };
    ScreenBox readOutsBox;
    ScreenBox routeMapBox;
    // The race's on-screen buttons (their builder lists them): a rival name label over one
    // would hide it, so the label hides instead, as over the read-outs.
    std::vector<eng::Ref<eng::GameObject>> buttons;

    // The way out of a replay playing in this scene.
    eng::Ref<eng::GameObject> replayBackButton;

    static RaceSceneState current;
    // A fresh race scene.
    static void reset() { current = RaceSceneState{}; }
};

inline RaceSceneState RaceSceneState::current{};

// Everything the game keeps outside its scenes' objects back as a fresh process has it: the
// run's state and objects, the race scene's, the menu scene's and the interface's. For test
// fixtures, between cases.
inline void resetGameState() {
    RunState::reset();
    RunObjects::reset();
    RaceSceneState::reset();
    MenuSceneState::reset();
    InterfaceState::reset();
}

}  // namespace tr
