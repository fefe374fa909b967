#pragma once
// The race manager: sets up a level in the race scene, runs the per-frame race loop (clock,
// road streaming, inputs, camera, bends) and ends the race. Lives on the race camera; every
// race component reaches it through `GamePlay::agent`.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "progress/run_state.h"
#include "race/child_components.h"
#include "race/race_scene_state.h"

namespace tr {

class Opponent;
class Player;
class Vehicle;

class GamePlay : public eng::Component {
  public:
    enum CONTROLS_TYPE : int { Touch = 0, Tilt = 1 };

    // ---- fields ----
    // Read-only views: the on-screen controls, the throttle held and the throttle ever given
    // are written through the intent methods below.
    const bool& isRemote = isRemote_;
    const bool& isAccelerate = isAccelerate_;
    bool animateCamera = true;
    CONTROLS_TYPE control_type = Tilt;
    const int& lapLength = lapLength_;
    int totalOpponents = 0;
    const int& totalLaps = totalLaps_;
    int totalCheckpoints = 0;
    std::vector<eng::Ref<eng::GameObject>> gamePlayCanvases;
    eng::Ref<eng::GameObject> gameOverCanvas;
    eng::Ref<eng::GameObject> directionalLight;
    eng::Ref<eng::Label> popUpLabel;
    eng::Ref<eng::Label> positionPopUpLabel;
    eng::Ref<eng::Label> lapPopUpLabel;
    eng::Ref<eng::Image> positionAlert;
    eng::Ref<eng::Image> positionAlertBg;
    eng::Ref<eng::GameObject> opponentBackPointer;
    eng::Ref<eng::Image> targetIndicator;
    eng::Ref<eng::Image> whiteAlertBg;
    std::vector<eng::Template> opponentTemplates;
    eng::Template signBoardTemplate;
    eng::Template checkpointTemplate;
    eng::Template koLabelTemplate;
    eng::Ref<eng::GameObject> pointer;
    eng::Ref<eng::Image> rankLineParent;
    eng::Template rankLine;
    eng::Template rankDot;
    eng::Ref<eng::GameObject> lapArch;
    eng::Ref<eng::GameObject> startArch;
    eng::Ref<eng::GameObject> finishArch;
    eng::MaterialPtr skyMaterial;
    eng::Template winEffect;
    eng::Ref<eng::GameObject> camParent;
    eng::Ref<eng::GameObject> road_111;
    eng::Ref<eng::GameObject> road_222;
    eng::Ref<eng::GameObject> road_333;
    eng::Vec3 lapPopUpLabelScale{1, 1, 1};
    eng::Quat targetRotation{1, 0, 0, 0};
    eng::Ref<eng::GameObject> opponentsParent;
    eng::Ref<eng::GameObject> signBoardsParent;
    static inline GamePlay*& agent = RaceSceneState::current.gamePlay;
    static inline Player*& player = RaceSceneState::current.player;
    eng::Ref<eng::WorldBendController> controller;
    float minX = -20;
    float maxX = 20;
    // The bend ahead: where it starts and ends along the road, and its angle; the route map
    // gives each through nextBend().
    const float& bendStartDistance = bendStartDistance_;
    const float& bendEndDistance = bendEndDistance_;
    float bend = 0;
    // Read-only views of the throttle (+1 open, -1 braking) and the steering (+1 right): the
    // race's own input step and the intent methods below set them.
    const float& inputVertical = inputVertical_;
    const float& inputHorizontal = inputHorizontal_;
    // Read-only view; the on-screen steering buttons hold and release it.
    const float& inputRLButtons = inputRLButtons_;
    const float& bendAngle = bendAngle_;
    // Read-only views of the race's clock and the bike's tank and health; the race's steps,
    // the intent methods below and setUp() change them.
    const float& gameTime = gameTime_;
    const float& fuel = fuel_;
    const float& health = health_;
    const int& nextLapEnd = nextLapEnd_;
    int targetLap = 0;
    const RaceStatus& raceStatus = raceStatus_;
    int roadBlockNumber = 0;
    const int& coinsCollected = coinsCollected_;
    // Read-only view; pause() and resume() change it.
    const int& isPaused = isPaused_;
    const float& nitro = nitro_;
    float handlingMultiplier = 1;
    float brakeMultiplier = 1;
    float levelSpeed = 0;
    const int& nitroCount = nitroCount_;
    int totalCoins = 0;
    int currentLevel = 0;
    int previousRank = 0;
    int previousLap = 0;
    const int& knockOutFlag = knockOutFlag_;
    const GameType& gameType = gameType_;
    const int& toBeDestroyed = toBeDestroyed_;
    const int& totalDestroyed = totalDestroyed_;
    // The police targets' release: waiting for the chase's first seconds, due, or started.
    enum class TargetRelease : int { Waiting = 0, Due = 1, Started = 2 };
    TargetRelease oppSpawnFlag = TargetRelease::Waiting;
    int opponentsTakenDown = 0;
    int speedFlag = 0;
    int extraOpponents = 0;
    const int& inputFlag = inputFlag_;
    const int& winFlag = winFlag_;
    eng::Ref<eng::GameObject> targetOpponent;
    eng::Ref<eng::GameObject> helpAlert;
    // The card's Resume button, which the autopilot taps.
    eng::Ref<eng::GameObject> helpResume;
    std::string crashHelp;
    std::string policeChaseHelp;
    std::vector<eng::TexturePtr> instructions;
    float zoomInSpeed = 3;
    float zoomOutSpeed = 5;
    float initFOV = 40;
    float targetFOV = 35;
    int spawnCount = 0;
    // The clock a target game started from.
    const float& actualGametime = actualGametime_;
    int HELP_MAX_LEVELS = 3;
    eng::Ref<eng::Camera> cam;
    static inline int& dontShowPoliceChaseAlert = RunState::current.dontShowPoliceChaseAlert;
    static inline int& dontShowSmashAlert = RunState::current.dontShowSmashAlert;
    eng::Ref<eng::BoxCollider> road1_Collider;
    eng::Ref<eng::BoxCollider> road2_Collider;
    eng::Ref<eng::BoxCollider> road3_Collider;

    // ---- our own additions ----
    // World-bend values, kept here so the race runs the same with or without a controller;
    // written to `controller` only when it exists.
    float bendVertical = 0;
    float bendHorizontal = 0;
    float bendBias = 0;
    // Set when the level or theme content cannot carry a race; the race then never starts.
    bool raceRefused = false;
    std::string refusalReason;
    // The player's auto throttle, as saved when the race began.
    bool autoThrottle = false;

    // ---- what the rest of the game asks of the race ----
    // The race's components hold still (timed routines keep running); the pause screen, the
    // crash alert and the help card ask for it.
    void pause() { isPaused_ = 1; }
    void resume() { isPaused_ = 0; }
    // The on-screen pedal or the computer rider holds the throttle open, and lets it go.
    void pressThrottle() {
        inputVertical_ = 1;
        inputFlag_ = 1;
        isAccelerate_ = true;
    }
    void releaseThrottle() {
        inputVertical_ = 0;
        isAccelerate_ = false;
    }
    // No throttle this frame: a crashed bike, a race that is over, a rider closing on a target.
    void cutThrottle() { inputVertical_ = 0; }
    // The throttle as the keys or the stick give it this frame: +1 open, -1 braking.
    void holdThrottle(float vertical) { inputVertical_ = vertical; }
    void steer(float horizontal) { inputHorizontal_ = horizontal; }
    // A press on the on-screen controls: they, not the keys or the stick, steer from now on.
    void useOnScreenControls() { isRemote_ = true; }
    // An on-screen steering button held (+1 right, -1 left), and let go: only the button's own
    // direction is cleared, so the newer of two held directions stays.
    void holdSteerButton(float direction) { inputRLButtons_ = direction; }
    void releaseSteerButton(float direction) {
        if (inputRLButtons_ == direction) inputRLButtons_ = 0;
    }
    // Every control input back at rest, as before anything was pressed.
    void releaseControls() {
        inputVertical_ = inputRLButtons_ = 0;
        inputFlag_ = 0;
        isAccelerate_ = isRemote_ = false;
    }
    // The bike's health: one hit at a time, emptied by a crash, full again after a continue.
    void loseHealth(float hits) { health_ -= hits; }
    void emptyHealth() { health_ = 0; }
    void refillHealth(float full) { health_ = full; }
    // The tank: burnt by the ride (never below empty), filled by a pick-up.
    void burnFuel(float amount) { fuel_ = std::max(fuel_ - amount, 0.0f); }
    void refuel(float tank) { fuel_ = tank; }
    void burnNitro(float amount) { nitro_ -= amount; }
    // The charge a race starts with.
    void giveStartNitro(float amount) { nitro_ = amount; }
    // Pick-ups and takedowns counted for the read-outs and the results.
    void collectCoin() { coinsCollected_ += 1; }
    void collectNitroCharge() { nitroCount_ += 1; }
    void countDestroyed() { totalDestroyed_ += 1; }
    // The route map's next bend: its angle and where it starts and ends along the road.
    void nextBend(float angle, float startDistance, float endDistance) {
        bendAngle_ = angle;
        bendStartDistance_ = startDistance;
        bendEndDistance_ = endDistance;
    }
    // "GO!": the countdown lets the field ride.
    void startRunning() { raceStatus_ = RaceStatus::Running; }

    // Where a race stands part way through, for a race set up without riding to that point
    // (the tests of what the race and the bike do from there): each field given replaces the
    // race's own, the others stay. A ride never takes the tank, the health, the burn, the
    // clock, a lap or a count below zero; a value below it is taken as zero, with a log line.
    struct RaceSetup {
        std::optional<GameType> gameType{};
        std::optional<RaceStatus> raceStatus{};
        std::optional<int> totalLaps{};
        std::optional<int> lapLength{};
        std::optional<int> nextLapEnd{};
        std::optional<float> fuel{};
        std::optional<float> health{};
        std::optional<float> nitro{};
        std::optional<int> nitroCount{};
        std::optional<int> coinsCollected{};
        std::optional<int> totalDestroyed{};
        std::optional<int> toBeDestroyed{};
        std::optional<float> gameTime{};
        std::optional<float> actualGametime{};
        std::optional<int> knockOutFlag{};
        std::optional<int> winFlag{};
        std::optional<float> bendStartDistance{};
        std::optional<float> bendEndDistance{};
        std::optional<float> bendAngle{};
    };
    void setUp(const RaceSetup& setup);
    // A rider is out of the knock-out race: one fewer in it, and the next knock-out may come.
    void riderKnockedOut() {
        totalOpponents -= 1;
        knockOutFlag_ = 0;
    }
    // The bike's handling and braking factors, from its saved ratings.
    void setBikeFactors(float handling, float braking) {
        handlingMultiplier = handling;
        brakeMultiplier = braking;
    }

    // ---- engine hooks (gameplay_setup.cpp, gameplay_loop.cpp) ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- frame step parts (gameplay_loop.cpp) ----
    void moveRoads();
    void setInputs();
    void setCamera();
    void checkWhetherReached();
    void rollCamera();

    // ---- bends and sky (gameplay_bends.cpp) ----
    void manageBends();
    void setBend();
    void writeBendController();

    // ---- standings ----
    void setRanks();
    bool fieldOnGrid() const;
    void warnLastPlace();
    void knockOutLastOne();
    void popUpKOLabel();
    void keepBelowReadOuts(eng::RectTransform& rect) const;
    void setPointer(eng::GameObject& target);
    // "02.59.10": minutes, seconds and hundredths, as the race's clock reads.
    static std::string getTimeString(float time);
    // How long the player's ride took: the finishing time of a race, and in the target games
    // the time on the clock it took to win (their clock counts down and no line is crossed).
    float playerRideTime() const;

    // ---- target games (gameplay_targets.cpp, gameplay_smash.cpp) ----
    // `speedFlag` values: no camera focus, a target's introduction, a takedown's focus.
    static constexpr int FOCUS_NONE = 0;
    static constexpr int FOCUS_TARGET_INTRO = 2;
    static constexpr int FOCUS_TAKEDOWN = 3;
    void manageHPType();
    void manageSmashAndCrash();
    void hideOpponents();
    // Starts the takedown sequence by its routine name; the bike's contacts call it.
    void startFocusDamagedOpponent();
    // Health of the police target introduced after `introduced` others: 34, 51, 68, ...
    static float targetHealth(int introduced);
    // The takedown pop-up's text after `takenDown` of `targets`.
    static std::string takeDownText(int takenDown, int targets);
    // The smash pop-up's text when not busted: the task, a count or the target reached.
    static std::string smashedText(int destroyed, int toDestroy, float seconds);

    // ---- camera effects and pop-ups ----
    void TurnCamEffect(eng::Vec3 toRotation);
    void NitrusCamEffect(float fieldOfView);
    void NitrusCamEffect(float fieldOfView, NitroState endState);
    void shakeCamera();
    // Starts the smash game's pop-up (busted, smashed count or the task) by its routine name.
    void startSmashedPopUp();
    void animateWinEffect();
    void Help();
    void Resume();
    void DontshowAgain();
    // Spends one nitro charge, if the race has one, and fills the burn for the game type (the
    // smash game's charges give no burn), with the launch sounds.
    void spendNitro();
    static constexpr float NITRO_LAP_RACE = 100;
    static constexpr float NITRO_POLICE = 25;
    // Whether this race has a help card to show: the target games up to HELP_MAX_LEVELS.
    bool helpCardAvailable() const;
    // The help card is up at its full size (popped in, not closing): its controls take input.
    bool helpCardOpen() const;

    // The level and game type this race uses: the saved values, or 1 when they are out of range
    // (the saved keys are left as they are).
    static int raceLevel();
    static GameType raceGameType();
    // Road block length B (truncated z size of the first block) and the lap built from it.
    static int computeLapLength(int trackLength, int blockLength, int templateCount);
    // Speed band of rival i (1-based) of T racing rivals: the lower end of its [lo, lo + 0.1].
    static float speedBandLow(int i, int totalRacers);

  private:
    GameType gameType_ = GameType::None;
    RaceStatus raceStatus_ = RaceStatus::Waiting;
    float inputVertical_ = 0;
    float inputHorizontal_ = 0;
    float gameTime_ = 0;
    float actualGametime_ = 0;
    float fuel_ = 0;
    float health_ = 0;
    float nitro_ = 0;
    int nitroCount_ = 0;
    int coinsCollected_ = 0;
    int totalDestroyed_ = 0;
    int toBeDestroyed_ = 0;
    int lapLength_ = 0;
    int totalLaps_ = 0;
    int nextLapEnd_ = 0;
    int knockOutFlag_ = 0;
    int winFlag_ = 0;
    float bendStartDistance_ = 0;
    float bendEndDistance_ = 0;
    float bendAngle_ = 0;
    bool isRemote_ = false;
    bool isAccelerate_ = false;
    float inputRLButtons_ = 0;
    int isPaused_ = 0;
    int inputFlag_ = 0;
    // Where a vehicle stands for the ranking: finishers first (in the order they finished),
    // then those still riding, then those run dry; the last two by distance.
    struct Standing {
        Vehicle* vehicle;
        int group;
        float distance;
    };
    static Standing standingOf(Vehicle& v);
    static bool ahead(const Standing& a, const Standing& b);
    bool rankInOneOrder(const Standing& me);
    void rankPairwise(const Standing& me);
    // The rivals under `opponentsParent`, found once, and their standings, kept between frames.
    ChildComponents<Opponent> rivals_;
    std::vector<Standing> standings_;
    // The standings in ranking order, rebuilt each frame (kept for its memory).
    std::vector<const Standing*> order_;
    // The smash pop-up's font size before a bust grows it; 0 until its first showing.
    int smashPopUpFontSize_ = 0;
    // The white flash's own alpha, read when it first shows; below 0 until then.
    float whiteAlertAlpha_ = -1;
    // Creation step parts.
    void readSavedSelection();
    // Frame step parts of the target games.
    void warnTimeRunningOut();
    void holdCameraOnTarget();
    bool targetBehind() const;
    void updateBackPointer();
    void turnLightWithPlayer();
    void lowerTargetMeter();
    void flashWhite();
    void createRaceParents();
    // Start step parts.
    void startGameType();
    void showRaceLayers();
    void setUpSky();
    bool buildRoad();
    void createField();
    void createVehicle(int i, int racers, int& column, float& rowZ, int& rosterSlot,
                       const std::vector<int>& roster);
    void createProgressBar();
    void mountCamera();
    void placePickUps();
    void placeCheckpoints();
    void refuseRace(const std::string& reason);
    // Road helpers.
    eng::GameObject* spawnRoadBlock(int templateIndex, const eng::Vec3& position);
    void recycleRoadBlockBehind();
    void endStalledRace(float dt);
    // Seconds the player has stood still since every rival finished.
    float stoppedSeconds_ = 0;
    void recycleRoadBlock(eng::Ref<eng::GameObject>& slot, eng::Ref<eng::BoxCollider>& collider,
                          const eng::Ref<eng::GameObject>& last);
    void shiftSky(float dx);
    void bendPlayerOutward(float direction, float speed);
    void passBendIfDone(bool passed);

    // Timed routines.
    eng::Routine delayedStart();
    eng::Routine hidePopUpLabel();
    eng::Routine enableSpawningOpponents();
    eng::Routine showHelpPopUp();
    eng::Routine DisableHelp();
    // The card's buttons wait, switched off, until the card first stands at its full size, so
    // they measure their hit size there rather than at the card's pop-in scale of 0.
    void wakeHelpControls();
    eng::Routine showSmashedPopUp();
    eng::Routine spawnOneOpponent();
    eng::Routine focusDamagedOpponent();
    eng::Routine showTakeDownPopUp();
    eng::Routine celebrate(float lastPause);
    eng::Routine displaySmashCrashStats();
    eng::Routine positionPopUp();
    eng::Routine lapPopUp();
    eng::Routine turnCamRoutine(eng::Quat to);
    eng::Routine nitroCamRoutine(float fieldOfView, float seconds, float rate,
                                 std::optional<NitroState> endState);
    eng::Routine refusedRoutine();
};

}  // namespace tr
