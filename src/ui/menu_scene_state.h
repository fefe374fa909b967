#pragma once
// What lives as long as one menu scene: the screens' components that others reach by name
// and the values the screen's buttons share. Each menu scene's builder starts it afresh, so
// nothing of one screen leaks into the next; the classes that own these names reach them
// through references into `current`. It sits this low because the level preview's component
// (results/) and the game-wide reset (race/race_scene_state.h) reach it too; what lasts the
// whole run is in progress/run_state.h.
#include <string>

namespace tr {

class ButtonResponderFlag;
class LevelReview;
class LevelSelection;
class LevelsManager;
class OptionsScreen;
class Shop;
class VehicleRewardVidoHandler;
class VehicleSelection;

struct MenuSceneState {
    // The scene's components, each registered by its own wake-up. The options screen may
    // also be added over a race: it leaves with the scene it was added to.
    ButtonResponderFlag* flagResponder = nullptr;
    LevelSelection* levelSelection = nullptr;
    LevelsManager* levelBoard = nullptr;
    LevelReview* levelReview = nullptr;
    OptionsScreen* optionsScreen = nullptr;
    Shop* shop = nullptr;
    VehicleSelection* vehicleSelection = nullptr;
    VehicleRewardVidoHandler* vehicleRewardVideos = nullptr;

    // The main menu: 1 while a lock or unlock alert shows.
    int unlockAlertShown = 0;

    // The level selection: the saved-key prefix of the game type on show, the level the row
    // centres on, 1 while an unlock alert slides, and the level whose rewarded video was asked
    // for and not yet granted (0: none).
    std::string gameTypeLevelName;
    int focusedLevel = 1;
    int levelAlertInProgress = 0;
    int awaitingReward = 0;

    static MenuSceneState current;
    // A fresh menu scene.
    static void reset() { current = MenuSceneState{}; }
};

inline MenuSceneState MenuSceneState::current{};

}  // namespace tr
