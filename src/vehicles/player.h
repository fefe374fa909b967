#pragma once
// The player's motorbike: reads the race manager's inputs and turns them into forward speed
// (throttle, nitro, braking, fuel), sideways steering, jumps, the handlebar dashboard and the
// livery. Driven by the engine through the Vehicle hooks; the bike never moves along z, the
// world scrolls past it by `speed.z`.
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "race/race_scene_state.h"
#include "vehicles/vehicle.h"

namespace tr {

class GamePlay;
class Autopilot;
class Opponent;

class Player : public Vehicle {
  public:
    // ---- tuning ----
    // Saved stat ratings turn into top speed, handling and brake factors by these divisors.
    static constexpr float HANDLING_RATING_DIVISOR = 20.0f;
    static constexpr float BRAKE_RATING_DIVISOR = 13.33f;
    static constexpr float ACCELERATION_PER_TOP_SPEED = 0.0013f;
    // Every race begins this far before the lap arch.
    static constexpr float START_LINE_GAP = 45;
    // Nitro: boost up to NITRO_SPEED_FACTOR × top speed, never above NITRO_SPEED_CAP.
    static constexpr float NITRO_SPEED_FACTOR = 1.5f;
    static constexpr float NITRO_SPEED_CAP = 5.5f;
    static constexpr float NITRO_GAIN = 6;          // × acceleration per 1/60 s
    static constexpr float NITRO_BURN = 0.3f;       // nitro per 1/60 s
    static constexpr float OVERSPEED_DROP = 10;     // × acceleration per 1/60 s
    static constexpr float REVERSE_DROP = 10;       // × acceleration per frame
    static constexpr float REVERSE_FLOOR = -0.25f;  // × top speed
    static constexpr float FUEL_BURN = 0.01f;       // per unit of speed per 1/60 s
    static constexpr float FUEL_LOW = 30;
    static constexpr float FULL_HEALTH = 3;
    static constexpr float FUEL_BAR_FULL = 100;
    // Veriv & Erada bikes never coast below this share of their top speed.
    static constexpr float SMASH_COAST_FLOOR = 0.5f;
    static constexpr float SPEED_LINES_FROM = 0.9f;
    static constexpr float SPEED_LINES_RATE = 5;
    // Nitro camera cues.
    static constexpr float START_CUE_FOV = 40;
    static constexpr float SIDE_CUE_FOV = 25;
    static constexpr float POWER_OFF_FOV = 35;
    static constexpr float START_NITRO_LAP_RACE = 60;
    static constexpr float START_NITRO_POLICE = 25;
    // Steering.
    static constexpr float YAW_PER_INPUT_SPEED = 5;
    static constexpr float YAW_LIMIT = 10;
    static constexpr float YAW_RATE = 10;
    static constexpr float SIDEWAYS_RATE = 5;
    static constexpr float DUST_INPUT = 0.5f;
    static constexpr float VERGE_MARGIN = 1;
    static constexpr float VERGE_PARTICLE_RATE = 6;
    static constexpr float VERGE_SPEED_MIN = 0.1f;
    // A bike held at a rail presses this far into it, so its box touches the rail's.
    static constexpr float RAIL_PRESS = 0.05f;
    // Jump: 40 frames up to 8.2, down again after 81 (at 60 frames per second).
    static constexpr float JUMP_VELOCITY = 0.4f;
    static constexpr float JUMP_GRAVITY = 0.01f;
    // The exact arc is back at 0 on frame 81; float steps leave a few millionths there.
    static constexpr float JUMP_LAND_TOLERANCE = 1e-3f;
    // Dashboard.
    static constexpr double TIMER_WRITE_INTERVAL = 0.1;
    static constexpr float BLINK_SECONDS = 0.5f;
    static constexpr int TIMER_FONT_SIZE = 40;
    // Livery needle: Euler z = NEEDLE_STEP × livery + NEEDLE_OFFSET.
    static constexpr float NEEDLE_STEP = -60;
    static constexpr float NEEDLE_OFFSET = -30;
    static constexpr float SIREN_VOLUME = 0.5f;
    // Contacts. A touch is head-on or rear when the bikes' centres are farther apart along z
    // than this share of their half lengths; otherwise it is a side touch.
    static constexpr float VERTICAL_SHARE = 0.8f;
    // A rear hit leaves the bike with this share of the vehicle's speed (and a front hit the
    // vehicle with this share of the bike's) in the lap races.
    static constexpr float BUMP_SPEED_SHARE = 0.6f;
    static constexpr float POLICE_BUMP_SHARE = 0.85f;
    static constexpr float SMASH_FRONT_SHARE = 0.5f;
    static constexpr float BUMP_SHOVE = 1;
    // Room left between the bike and a vehicle set apart from it.
    static constexpr float CONTACT_GAP = 0.05f;
    static constexpr float POLICE_HIT_DAMAGE = 17;
    static constexpr float POLICE_PUSH = 3;
    static constexpr float POLICE_PUSH_SPEED = 0.3f;
    static constexpr float SMASH_PUSH = 2;
    static constexpr float SMASH_PUSH_SPEED = 0.25f;
    // Bikes with these numbers are never busted by running into a car's back.
    static constexpr int UNBUSTABLE_BIKE_A = 7;
    static constexpr int UNBUSTABLE_BIKE_B = 8;
    // A bike at this height or above is jumping over a hurdle, not into it.
    static constexpr float HURDLE_CLEAR_HEIGHT = 2;
    static constexpr float CRASH_SPEED_SHARE = 0.5f;
    // A fair restart on continue: the bike is set on the spot nearest to where it stopped (the
    // road's middle after a side crash), in steps of RESTART_LANE_STEP across the road, where
    // no vehicle stands from RESTART_CLEAR_BEHIND behind its box to RESTART_CLEAR_AHEAD ahead
    // of it with less than RESTART_SIDE_ROOM beside it; then for RESTART_GRACE_SECONDS of
    // riding no vehicle's contact costs health.
    static constexpr float RESTART_LANE_STEP = 0.5f;
    static constexpr float RESTART_CLEAR_AHEAD = 40;
    static constexpr float RESTART_CLEAR_BEHIND = 2;
    static constexpr float RESTART_SIDE_ROOM = 1;
    static constexpr float RESTART_GRACE_SECONDS = 2;
    // Heights of the effects: high impacts over the rider, low ones at the wheels.
    static constexpr float HIGH_EFFECT_Y = 5;
    static constexpr float LOW_EFFECT_Y = 0.5f;
    static constexpr float SIDE_EFFECT_Y = 1;
    static constexpr float FUEL_PICK_UP = 10;
    // A full tank; a fuel pick-up never fills past it.
    static constexpr float FUEL_CAP = 105;

    // ---- fields ----
    int number = 1;
    std::vector<eng::TexturePtr> textures;
    std::vector<eng::TexturePtr> handleTextures;
    eng::Ref<eng::GameObject> body;
    eng::Ref<eng::GameObject> innerCar;
    eng::MaterialPtr handleBorderMat;
    eng::MaterialPtr glovesMat;
    eng::MaterialPtr tyresMat;
    eng::Ref<eng::Label> positionLabel;
    eng::Ref<eng::Label> superscriptLabel;
    // The race clock when a live label writes its text: the last seconds still blink its colour.
    eng::Ref<eng::Label> clockLabel;
    eng::Ref<eng::Label> lapLabel;
    eng::Ref<eng::GameObject> healthBar;
    eng::Ref<eng::GameObject> fuelBar;
    eng::Ref<eng::GameObject> speedPointer;
    eng::Template coinEffectTemplate;
    eng::Template fuelEffectTemplate;
    eng::Template nitroEffectTemplate;
    eng::Template dashEffectTemplate;
    eng::Ref<eng::ParticleEffect> leavesRight;
    eng::Ref<eng::ParticleEffect> leavesLeft;
    eng::Ref<eng::ParticleEffect> dustRight;
    eng::Ref<eng::ParticleEffect> dustLeft;
    eng::Ref<eng::GameObject> nitroEffect;
    eng::Ref<eng::ParticleEffect> speedLineEffect;
    eng::Ref<eng::AudioSource> carSound;
    eng::AudioClipPtr carEffect;
    eng::Ref<eng::AudioSource> sirenSound;
    eng::AudioClipPtr sirenEffect;
    // Read-only views of the bike's own ride state; only its steps change them.
    const bool& nitroFlag = nitroFlag_;
    const bool& isNitroAtStart = isNitroAtStart_;
    static inline SideHit& sideHitFlag = RaceSceneState::current.sideHitFlag;
    static inline OpponentHit& opponentHitFlag = RaceSceneState::current.opponentHitFlag;
    static inline NitroState& isNitroOn = RaceSceneState::current.isNitroOn;
    // The low-energy warning has been given (the target games use it for their last seconds).
    const int& fuelLowFlag = fuelLowFlag_;
    const float& rotY = rotY_;
    eng::Template crashEffect;
    eng::Ref<eng::GameObject> blades;
    eng::MaterialPtr actualMaterials;
    eng::Ref<eng::Animation> playerAnim;
    eng::Ref<eng::GameObject> siren;
    eng::Ref<eng::GameObject> bladeParticleEffect;
    eng::Ref<eng::GameObject> target3dLabel;
    eng::MaterialPtr handleMaterial;
    std::vector<eng::TexturePtr> handleDetailsTextures;
    // The targets of a target game, from the level's map.
    const int& totalOpponents = totalOpponents_;
    const int& colorFlag = colorFlag_;
    std::vector<eng::TexturePtr> plrBodyTexture;
    eng::Ref<eng::MeshRenderer> plrRenderer;
    eng::Ref<eng::MeshRenderer> plrCarRenderer;
    // The read-outs' own interface layer, hidden with the race interface; the caption over
    // the lap read-out names what it counts in each game type.
    eng::Ref<eng::GameObject> readOutLayer;
    eng::Ref<eng::Label> lapCaption;

    // ---- hooks (player_setup.cpp, player_speed.cpp) ----
    void OnUpdate() override;
    void OnStart() override;
    void OnAwake() override;
    void OnDestroy() override;
    // After every actor and the bends have moved the bike: holds it between the rails
    // (player_steering.cpp).
    void LateUpdate() override;
    // ---- contacts (player_contacts.cpp) ----
    void OnTriggerEnter(eng::BoxCollider& other) override;
    void OnTriggerExit(eng::BoxCollider& other) override;

    // ---- controls ----
    // Starts a jump when the bike is on the ground (player_steering.cpp).
    void jump();
    // What the race manager decides for the bike: the target game won (the race then ends),
    // and the ride stopped, as when the clock of a target game runs out.
    void winTargetGame() { reached = Outcome::TargetWon; }
    void stopRide() { isKnockedOut = 1; }
    // The target games' last-seconds warning is up; the bike's own low-energy warning then
    // stays quiet.
    void markLowWarningGiven() { fuelLowFlag_ = 1; }
    // Steps to the next selectable livery and saves it (player_setup.cpp).
    void changeTexture();
    void OnAnimations();
    void OffAnimations();
    // The crash alert's continue: sets the bike clear of what stopped it and starts the grace
    // (player_contacts.cpp).
    void restartAfterCrash(bool sideCrash);
    bool inRestartGrace() const { return restartGrace_ > 0; }

    // Lap read-out "lap/total"; a finished race shows its last lap, never one past it.
    static std::string lapText(int lap, int totalLaps);
    // Timer text of the target games: 65.37 s reads "01.05.30" (player_dashboard.cpp).
    static std::string timerText(float gameTime);
    // What the lap read-out counts: laps, takedowns or cars smashed.
    static std::string lapCaptionText(GameType gameType);
    // The saved livery for a bike with `liveryCount` textures: 1 … liveryCount − 1, else 1.
    static int validLivery(int saved, int liveryCount);
    // Front-or-side test: true (head-on or rear) when |dz| > VERTICAL_SHARE × the mean of the
    // two collider lengths.
    static bool isVertical(float dz, float bikeLength, float vehicleLength);
    // The farthest |x| a bike `width` wide reaches: against a rail, just touching it.
    static float railLimit(float width);
    // Fuel after a fuel pick-up: FUEL_PICK_UP more, never past FUEL_CAP.
    static float fuelAfterPickUp(float fuel);
    // The bike's collider size (length z, width x); zero without a collider.
    eng::Vec3 colliderSize() const;
    // Throws a wrecked vehicle (by its RollOn, when it has one) away from the bike.
    static void throwAway(Opponent& vehicle, bool bikeIsLeft);
    // A fresh instance of `effect` at `at`, attached to the bike so it travels with it.
    void attachEffect(const eng::Template& effect, const eng::Vec3& at);

  private:
    // player_setup.cpp
    void readStats();
    void dressRider();
    void layOutDashboard(GameType gameType);
    void createSounds(GameType gameType);
    void applyLivery(GameType gameType);
    void applyLiveryIndex(int index);
    void turnNeedle(int livery);
    void assignNitroAtStart(GameType gameType);
    int savedLivery();
    // player_speed.cpp
    void manageSpeed();
    void throttle(GamePlay& race, float k);
    void startNitroCue(GamePlay& race);
    void powerOffNitro(GamePlay& race);
    void normalThrottle(GamePlay& race, float k);
    void warnLowFuel(GamePlay& race);
    void release(GamePlay& race);
    void showSpeedLines(GamePlay& race);
    void checkEndOfRide(GamePlay& race);
    void checkKnockOut(GamePlay& race);
    void manageSounds(GamePlay& race);
    // player_steering.cpp
    void manageSteering();
    void manageLimits();
    bool isInLimits(const eng::Transform& tr) const;
    void keepBetweenRails();
    void manageJump();
    // player_contacts.cpp
    void hitVehicle(GamePlay& race, Opponent& vehicle, const eng::BoxCollider& other);
    void bumpLapRace(GamePlay& race, Opponent& vehicle, bool behind);
    void separateFrom(Opponent& vehicle, const eng::BoxCollider& other);
    void hitPoliceTarget(GamePlay& race, Opponent& vehicle, float vehicleLength);
    void hitSmashCar(GamePlay& race, Opponent& vehicle, float vehicleLength);
    void hitObstacle(GamePlay& race, bool hurdle);
    void crashSideways(SideHit flag, const char* logLine);
    void pickUp(GamePlay& race, eng::GameObject& item);
    void takeCheckpoint(GamePlay& race, eng::BoxCollider& gate);
    float clearSpotX(const GamePlay& race, float preferred) const;
    // player_dashboard.cpp
    void updatePositionLabel();
    void updateTimer(GamePlay& race);
    eng::Routine BlinkColor();
    eng::Label* timerColourLabel() const;

    bool nitroFlag_ = false;
    bool isNitroAtStart_ = false;
    int fuelLowFlag_ = 0;
    float rotY_ = 0;
    float orgHealthScaleX_ = 0;
    float orgFuelScaleX_ = 0;
    // The timer read-out: when it was last written, and its parts.
    double lastInterval_ = 0;
    std::string time_;
    std::string mm_;
    std::string ss_;
    std::string mss_;
    int minutes_ = 0;
    int seconds_ = 0;
    int milliSeconds_ = 0;
    int totalOpponents_ = 0;
    int colorFlag_ = 0;
    eng::Ref<Autopilot> autopilot_;
    bool timeBarWarned_ = false;
    float restartGrace_ = 0;
};

// Clears both crash flags, so the next race does not open with an alert.
void clearCrashFlags();

}  // namespace tr
