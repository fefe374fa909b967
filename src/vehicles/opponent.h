#pragma once
// A computer-driven vehicle of the field: a rival (type 0) or traffic (type 1). The race
// set-up gives it its speed band, name and livery; this stand-in drive takes it to its top
// speed in its own lane and moves it along z relative to the player until the full rival
// driving lands. Driven by the engine through the Vehicle hooks.
#include "platform/object.h"
#include "platform/ref.h"
#include "vehicles/vehicle.h"

namespace tr {

class Opponent : public Vehicle {
  public:
    static constexpr int TYPE_RACER = 0;
    static constexpr int TYPE_TRAFFIC = 1;
    // Traffic cruises at this share of the top speed it was given.
    static constexpr float TRAFFIC_SPEED_FACTOR = 0.6f;
    static constexpr float FULL_HEALTH = 100;

    eng::Ref<eng::GameObject> body;
    float targetX = 0;
    float distanceFromPlayer = 0;
    float health = FULL_HEALTH;
    int type = TYPE_RACER;

    void OnStart() override;
    void OnUpdate() override;

    // Speed the stand-in drive settles at: `maxSpeed`, less for traffic, 0 once knocked out.
    float cruiseSpeed() const;

  private:
    void manageSpeed();
    void placeAlongRoad(float k);
};

}  // namespace tr
