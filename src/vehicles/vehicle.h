#pragma once
// Base of every road actor (player, rivals and traffic, checkpoints, pick-ups): keeps the
// road-progress bookkeeping (distance, lap, finish) that the standings and the route map read.
// The engine drives it; each kind adds its own work through the three On… hooks.
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"

namespace tr {

class Vehicle : public eng::Component {
  public:
    // Wheels turn this many degrees per road unit of forward speed and 1/60 s.
    static constexpr float WHEEL_SPIN_DEGREES = 30;
    // The progress bar climbs from -RANK_LINE_HALF_RANGE to +RANK_LINE_HALF_RANGE over a lap.
    static constexpr float RANK_LINE_HALF_RANGE = 300;

    eng::Ref<eng::GameObject> wheelsParent;
    int assignedIndex = 0;
    std::string name;
    eng::Vec3 speed{0, 0, 0};
    float maxSpeed = 0;
    float acceleration = 0;
    float distance = 0;
    float yVel = 0;
    int lap = 1;
    int rank = 0;
    Outcome reached = Outcome::Racing;
    int isKnockedOut = 0;
    eng::Ref<eng::Image> rankLine;
    eng::Ref<eng::Image> rankDot;
    float timeTaken = 0;
    float currDistance = 0;
    float speedBackUp = 0;
    // Checkpoints this vehicle has taken, for race analysis (telemetry).
    int checkpointsPassed = 0;

    virtual void OnUpdate() {}
    virtual void OnStart() {}
    virtual void OnAwake() {}

    void Awake() override;
    void Start() override;
    void Update() override;

    // Colour of the player's progress bar on a lap (1 … 5); false from lap 6 on (kept as is).
    static bool lapColor(int lap, eng::Color& out);
    // Rank suffix: "st", "nd", "rd" or "th" (1st, 11th, 21st, 22nd, 33rd).
    static const char* rankSuffix(int rank);
    // Ends this racer's race as finished where it stands (the lap race's stalled player).
    void finishLast();

  private:
    void advanceProgress(float k);
    void spinWheels(float k);
    void checkFinish();
    bool zeroLapWarned_ = false;
};

}  // namespace tr
