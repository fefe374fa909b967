#pragma once
// The level's route map: holds the level numbers the race set-up reads, turns the drawn
// circuit into the bend schedule of the endless road, and moves the player's arrow and the
// rivals' dots around the circuit every frame. One per level map; the surviving one is `agent`.
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "race/child_components.h"
#include "race/race_scene_state.h"

namespace tr {

class Vehicle;

class MapManager : public eng::Component {
  public:
    static constexpr int MIN_TRACK_LENGTH = 4000;
    static constexpr int MAX_POLICE_TARGETS = 5;

    int trackLength = MIN_TRACK_LENGTH;
    int levelPlayerSpeed = 35;
    int laps = 1;
    int smashCount = 1;
    eng::Ref<eng::GameObject> waypointsParent;
    eng::Ref<eng::GameObject> playerPoint;
    eng::Ref<eng::GameObject> playerPointDummy;
    float currentPathPercent = 0;
    eng::Ref<eng::GameObject> bendStartPoint;
    eng::Ref<eng::GameObject> bendEndPoint;
    std::vector<eng::Template> coinSets;
    int bendStartIndex = 0;
    float coveredDistance = 0;
    float totalDistance = 0;
    int dummyLap = 1;
    static inline MapManager*& agent = RaceSceneState::current.mapManager;
    int policeModeTotalOpponents = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Applies the minimums and clamps of the level numbers.
    void clampLevelNumbers();
    void loadNextBend();
    bool whetherOnRight(const eng::GameObject& pivot, const eng::GameObject& target) const;
    void setVehiclesOnMap();

    // Waypoint positions (anchored positions of the children of `waypointsParent`).
    std::vector<eng::Vec2> waypointPositions() const;

  private:
    void markRivalAhead(eng::GameObject& rival, const Vehicle& v);
    // The field's vehicles under the race's "Opponents", found once.
    ChildComponents<Vehicle> fieldVehicles_;
    // Their rank dots' rectangles, in the field's order, found again when a dot changes.
    struct DotRect {
        eng::Ref<eng::GameObject> dot;
        eng::Ref<eng::RectTransform> rect;
    };
    std::vector<DotRect> dotRects_;
    eng::RectTransform& dotRect(size_t i, eng::GameObject& dot);
    std::vector<eng::Vec2> cachedWaypoints_;
    std::vector<float> cumulative_;  // path length from w(0) to w(i); last entry: whole circuit
};

// Geometry of the route map, free of scene objects so the rules can be checked on their own.
namespace route {

// Least waypoints that make a closed circuit with one bend group (N = 4m + 1, m ≥ 1).
constexpr int MIN_WAYPOINTS = 5;
// Stand-in for a vertical chord, whose arctangent would be ±90.
constexpr float VERTICAL_CHORD_ANGLE = 89.9f;

// Path length from w(0) to w(i) for i = 0 … N; entry N is the whole closed circuit.
std::vector<float> cumulativeLengths(const std::vector<eng::Vec2>& w);
// arctan(dy / dx) in degrees, guarded: dx = 0 gives ±89.9 by the sign of dy, a zero chord 0.
float chordAngle(float dx, float dy);
// The left/right test with the pivot's Euler z, guarded like chordAngle.
bool onRight(float pivotEulerZ, eng::Vec2 pivot, eng::Vec2 target);
// Bend angle A of the chord from start to end, with the side correction.
float bendAngle(eng::Vec2 start, eng::Vec2 end, bool targetOnRight);
// Lap percentage of a vehicle, wrapped into [0, 100).
float lapPercent(float currDistance, int lapLength);
// Segment of the circuit that holds path length D, and the point there. The closing segment
// (last waypoint back to the first) ends at the whole circuit length.
struct MapPoint {
    int segment = -1;
    eng::Vec2 position{0};
};
MapPoint pointAt(const std::vector<eng::Vec2>& w, const std::vector<float>& cumulative, float D);
// Direction of segment cur → next in degrees, as the arrow turns.
float segmentDirection(eng::Vec2 cur, eng::Vec2 next);

// The bend schedule: start and end waypoint indexes and the schedule's pass number.
struct BendStep {
    int startIndex = 0;
    int endIndex = 0;
    int dummyLap = 1;
};
BendStep nextBend(int bendStartIndex, int dummyLap, int waypointCount);

}  // namespace route

}  // namespace tr
