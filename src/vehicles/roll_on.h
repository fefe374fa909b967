#pragma once
// The throw of a wrecked vehicle: it flies sideways along a parabola, rolling over, and
// explodes where it first lands; in the smash game it is then put away out of sight. Sits on
// each opponent; the player's contacts and the blades start a throw, its own frame step flies it.
#include "platform/audio.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace tr {

class RollOn : public eng::Component {
  public:
    // Sideways step of a throw, per 1/60 s before FLIGHT_STEP_SHARE; twice as far in the
    // smash game.
    static constexpr float THROW_SPEED_X = 0.1f;
    static constexpr float SMASH_THROW_SPEED_X = 0.2f;
    static constexpr float THROW_SPEED_Y = 0.15f;
    // The arc's top lies this many steps out, its landing point twice as far.
    static constexpr float STEPS_TO_TOP = 25;
    static constexpr float FLIGHT_STEP_SHARE = 0.9f;
    // Degrees of roll per unit of sideways travel.
    static constexpr float ROLL_PER_UNIT = -175;
    static constexpr float SMASH_ROLL_PER_UNIT = -100;
    // The smash game's wrecks drift back along the road while they fly.
    static constexpr float SMASH_DRIFT_PER_FRAME = 0.3f;
    // Each landing takes this much of the throw away; a throw still faster than
    // LOUD_LANDING_SPEED_X lands with the blast.
    static constexpr float LANDING_KEEP_X = 0.8f;
    static constexpr float LANDING_KEEP_Y = 0.75f;
    static constexpr float LOUD_LANDING_SPEED_X = 0.09f;
    // Where a landed wreck is set down, and where the smash game puts it out of sight.
    static constexpr float LANDED_Z = -1;
    static constexpr float SMASH_PARKED_Z = -160;
    // Shadow scale 1 − (y + SHADOW_OFFSET) / SHADOW_SPAN; past SHADOW_SUNK the wreck is gone.
    static constexpr float SHADOW_OFFSET = 5;
    static constexpr float SHADOW_SPAN = 7;
    static constexpr float SHADOW_SUNK = 1.5f;
    static constexpr float IDLE_SPEED_X = 0.06f;
    static constexpr float IDLE_SPEED_Y = 0.03f;
    static constexpr eng::Vec3 DEBUG_EXPLOSION_AT{0, 0, -10};

    // The parabola y = a·x² + b·x + c through three points, by Cramer's rule; `valid` is false
    // (and a, b, c are 0) when two of the points share an x.
    struct Curve {
        float a = 0;
        float b = 0;
        float c = 0;
        float determinant = 0;
        bool valid = false;
        float at(float x) const { return a * x * x + b * x + c; }
    };
    static Curve solveCurve(float x1, float y1, float x2, float y2, float x3, float y3);
    // Shadow scale for a vehicle at height y: 2/7 on the road, 0 at y = 2.
    static float shadowScale(float y);

    // ---- fields ----
    eng::AudioClipPtr blast;
    eng::Ref<eng::GameObject> body;
    eng::Template explosion;
    eng::Ref<eng::GameObject> exp;
    float xOfArrow = 0;
    float yOfArrow = 0;
    float speedX = IDLE_SPEED_X;
    float speedY = IDLE_SPEED_Y;
    float A = 0;
    float B = 0;
    float C = 0;
    float Coef = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float x3 = 0;
    float y3 = 0;
    int isInAir = 0;
    int bounceCount = 0;
    eng::Vec3 prevPosition{0, 0, 0};
    bool rollFlag = false;
    bool debugFlag = false;

    void Start() override;
    void Update() override;

    // Throw the vehicle to +x or −x.
    void rollRight();
    void rollLeft();

  private:
    void throwSideways(float direction);
    void activate();
    void fly(bool smash, float drift, float k);
    void land();
    void explode(bool smash);

    eng::Ref<eng::AudioSource> audio_;
};

}  // namespace tr
