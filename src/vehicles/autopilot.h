#pragma once
// A computer rider for the player's bike (--autopilot): each frame it writes the same race
// inputs a person would (throttle, steering, nitro, jump), keeps to the road between minX and
// maxX, steers around the vehicles ahead and jumps hurdles. How well it rides is its skill
// (--autopilot-skill); it reads only what the screen shows a player. A person's keyboard input
// always wins. Player adds it to the bike at start when enabled and runs it right before its
// own driving, so its inputs are the ones the bike reads that frame.
#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "progress/run_state.h"

namespace tr {

class GamePlay;
class Player;

// The skill's command-line name ("novice", "club", "expert"), and back; false for any other.
const char* riderSkillName(RiderSkill skill);
bool parseRiderSkill(const std::string& name, RiderSkill& skill);

class Autopilot : public eng::Component {
  public:
    // Set by the app for --autopilot, before the race scene loads.
    static inline bool& enabled = RunState::current.autopilot;
    // --autopilot-skill; --autopilot-nitro off keeps every charge unfired (the start boost,
    // which the bike fires by itself, still runs).
    static inline RiderSkill& skill = RunState::current.autopilotSkill;
    static inline bool& nitroAllowed = RunState::current.autopilotNitro;

    // Closes the help card of the target games as a player would: once the card stands open it
    // taps the card's resume button through the pointer, and taps again if the card stays up.
    void dismissHelpCard(GamePlay& race);
    static constexpr int HELP_RETAP_FRAMES = 30;
    // Takes the crash alert's continue as a player would, once the alert is up.
    static void takeContinue();

    // Vehicles up to this far ahead (road units) are steered around.
    static constexpr float LOOK_AHEAD = 60;
    // A vehicle ahead that does not come closer blocks a lane only this near; one coming closer
    // by more than CLOSING_PER_FRAME a frame blocks it from LOOK_AHEAD.
    static constexpr float NEAR_BLOCK = 12;
    static constexpr float CLOSING_PER_FRAME = 0.02f;
    // ... and those beside the bike down to this far behind block a lane change.
    static constexpr float LOOK_BESIDE = -4;
    // A vehicle whose x is closer than this to a lane is in it.
    static constexpr float PATH_HALF_WIDTH = 2.5f;
    // Hurdles are jumped when the bike would reach them within this many 1/60 s.
    static constexpr float JUMP_LEAD_FRAMES = 30;
    // Hurdles nearer than this are too close to clear; the rider does not jump late.
    static constexpr float JUMP_TOO_LATE = 2;
    // Half width of the bike's path when checking a hurdle.
    static constexpr float BIKE_HALF_WIDTH = 1;
    // Lanes stay this far inside the road edges.
    static constexpr float EDGE_MARGIN = 3;
    // Full steering at this sideways error; smaller errors steer in proportion.
    static constexpr float STEER_FULL_ERROR = 1.5f;
    // Steering input of a held keyboard key in the lap race.
    static constexpr float STEER_MAX = 1.33f;
    // Lanes across the road the rider picks from when its own is blocked.
    static constexpr int LANE_CHOICES = 5;
    static constexpr char HURDLE_TAG[] = "Hurdle";
    static constexpr char FUEL_TAG[] = "Fuel";
    // Pick-ups up to this far ahead are ridden for, when the bike can still steer onto them:
    // at most PICK_UP_REACH sideways per unit ahead.
    static constexpr float PICK_UP_LOOK_AHEAD = 150;
    static constexpr float PICK_UP_REACH = 0.1f;
    // A club rider takes only the pick-ups close to its line.
    static constexpr float CLUB_PICK_UP_REACH = 0.03f;

    // The expert's nitro plan: within FINAL_DASH of the finish per charge held, every charge
    // goes, but not into a rival close ahead (within TAIL_RANGE) until it has been tailed for
    // TAIL_FRAMES (it matches a pass for some seconds, then tires); below LOW_FUEL a charge
    // rides on without burning fuel. Never in a bend, nor BEND_CAUTION before one, unless the
    // knock-out's last-place warning is up.
    static constexpr float TAIL_RANGE = 25;
    static constexpr int TAIL_FRAMES = 11 * 60;
    static constexpr float LOW_FUEL = 20;
    static constexpr float FINAL_DASH = 900;
    static constexpr float BEND_CAUTION = 120;

    // The police chase: a target this far behind the bike or more is let come back, unless
    // the bike has slowed below STALLED_SPEED with it: a target that matched the bike's speed
    // down to a crawl starts again only once the bike rides on well ahead of it.
    static constexpr float TARGET_BEHIND = -1;
    static constexpr float STALLED_SPEED = 0.3f;
    // ... and one farther ahead than this is chased with nitro.
    static constexpr float TARGET_NITRO_AHEAD = 30;
    // The smash game: cars up to this far ahead are hunted, down to SMASH_LOOK_BEHIND.
    static constexpr float SMASH_LOOK_AHEAD = 120;
    static constexpr float SMASH_LOOK_BEHIND = -2;
    // A novice goes only for the cars close ahead in its own lane.
    static constexpr float NOVICE_SMASH_LOOK_AHEAD = 30;
    static constexpr float NOVICE_SMASH_REACH = PATH_HALF_WIDTH;
    // The bike passes a hunted car this far beyond its side, so the side blades (reaching
    // BLADE_REACH from the bike's middle) cut into it while the bike's body stays clear.
    static constexpr float BLADE_REACH = 1.5f;
    static constexpr float BLADE_SIDE_GAP = 0.95f;
    // While passing a hunted car the rider heeds only what stands in its lane up to this far
    // beyond the car; what lies farther is for after the pass.
    static constexpr float SMASH_PASS_BEYOND = 12;

    // Lane the rider is heading for (world x).
    float targetX = 0;

    // Drives one frame; returns false (and writes nothing) when a person's input is active.
    bool drive(Player& bike, GamePlay& race);
    // True when a keyboard axis is non-zero this frame.
    static bool personIsDriving();

  private:
    // Frame from which a card still open is tapped again.
    int nextHelpTap_ = 0;
    // Frames the expert has ridden close behind a rival.
    int tailFrames_ = 0;
    // The vehicle the rider rides into this frame (a chase target, a car to smash), or none;
    // it is not steered around.
    const eng::GameObject* prey_ = nullptr;
    // Picks the prey and its lane (targetX), when there is one.
    void huntPoliceTarget(const Player& bike, GamePlay& race);
    void huntSmashCar(const Player& bike, const GamePlay& race);
    void choosePrey(const Player& bike, GamePlay& race);
    // The smash game: true while the bike rides its pass beside the car it hunts, its lane
    // clear up to SMASH_PASS_BEYOND past the car. A car whose side is blocked is given up and
    // steered round like any other vehicle: swerving off its side would run into its back.
    bool passingPrey(const Player& bike, const GamePlay& race);
    void giveUpPrey(const Player& bike);
    struct Obstacle {
        float x = 0;
        float dz = 0;
        // Coming closer on the screen (hurdles always are); a vehicle that keeps its distance
        // or pulls away blocks a lane only within NEAR_BLOCK.
        bool closing = true;
    };
    // Where each vehicle stood last frame, to see whether it comes closer.
    struct Seen {
        const eng::GameObject* vehicle = nullptr;
        float dz = 0;
    };
    std::vector<Seen> seen_, seenBefore_;
    // A rival knocked out leaves the racers but stays on the road, braking to a stop in plain
    // sight: the racers of last frame, and those that have left them since, still watched.
    std::vector<eng::Ref<eng::GameObject>> racers_, dropped_;
    void keepDroppedRacers(const eng::GameObject& parent);
    void scanVehicles(const Player& bike, const GamePlay& race);
    // No vehicle or hurdle blocks the lane at x, up to `farthest` ahead.
    bool laneClear(float x, bool changing, float farthest = LOOK_AHEAD) const;
    float chooseLane(const Player& bike, const GamePlay& race) const;
    float steering(const Player& bike) const;
    bool hurdleAhead(const Player& bike);
    void refreshHurdles(const GamePlay& race);
    // Hurdles ahead count as obstacles, so the rider steers round them where it can.
    void scanHurdles(const Player& bike);
    // x of the nearest pick-up the bike can steer onto in a clear lane; false when none.
    bool reachablePickUp(const Player& bike, const GamePlay& race, float& x) const;
    // The nearest reachable pick-up found so far by one search.
    struct PickUpChoice {
        float nearest;
        float x = 0;
        bool found = false;
    };
    // One pass over the pick-ups: the nearest reachable one of any kind into `any` and, when
    // `withFuel`, the nearest reachable fuel into `fuel`.
    void nearestPickUps(const Player& bike, const GamePlay& race, bool withFuel, PickUpChoice& fuel,
                        PickUpChoice& any) const;
    // The band of lanes the rider keeps to, EDGE_MARGIN inside the road edges.
    static float laneLow(const GamePlay& race);
    static float laneHigh(const GamePlay& race);
    void useNitro(GamePlay& race) const;
    // The lap race's nitro by skill: at once, or by the expert's plan.
    void raceNitro(const Player& bike, GamePlay& race);
    bool expertWantsNitro(const Player& bike, const GamePlay& race, bool tailed) const;
    static bool inOrNearBend(const Player& bike, const GamePlay& race);
    bool rivalTailed(const Player& bike, const GamePlay& race);

    struct BlockHurdles {
        eng::Ref<eng::GameObject> block;
        std::vector<eng::Ref<eng::GameObject>> hurdles;
    };
    std::vector<Obstacle> ahead_;
    // The hurdles of the three live road blocks, by slot.
    std::array<BlockHurdles, 3> blocks_;
    // Whether the root at this place among the world's roots holds a pick-up component,
    // looked up again only when the root or its number of components changes (an object's
    // live components only grow until it goes).
    bool holdsPickUps(size_t place, const eng::GameObject& root) const;
    struct KnownRoot {
        eng::Ref<const eng::GameObject> root;
        size_t components = 0;
        bool pickUps = false;
    };
    mutable std::vector<KnownRoot> knownRoots_;
};

}  // namespace tr
