/*
 * Turns race distance into places on the route map and map bends back into race distance. At the
 * start the waypoints are cached with their running lengths, and everything later relies on that
 * cache. Each frame a vehicle's distance becomes a share of the lap, then a length along the
 * route, then a point between two waypoints where its dot or arrow is put. When the next bend is
 * asked for, the same lengths are scaled the other way and handed to the race manager. The route
 * functions work on plain values and keep no state.
 */
#include "race/map_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "race/race_scene_state.h"
#include "vehicles/player.h"
#include "vehicles/vehicle.h"

namespace tr {

namespace route {

// Entry i is the length up to point i, and one extra entry closes the circuit. The points (0,0),
// (3,0), (3,4) give 0, 3, 7, 12. With no points the result is a single 0, so its last entry can
// always be read.
std::vector<float> cumulativeLengths(const std::vector<eng::Vec2>& w) {
    const size_t n = w.size();
    std::vector<float> c(n + 1, 0.0f);
    if (n == 0) return c;
    for (size_t i = 1; i < n; ++i) c[i] = c[i - 1] + glm::distance(w[i - 1], w[i]);
    c[n] = c[n - 1] + glm::distance(w[n - 1], w[0]);
    return c;
}

// The arctangent cannot tell opposite directions apart: (1,1) and (-1,-1) both give 45.
// segmentDirection restores the difference.
float chordAngle(float dx, float dy) {
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy > 0 ? VERTICAL_CHORD_ANGLE : -VERTICAL_CHORD_ANGLE;
    return std::atan(dy / dx) * eng::RAD2DEG;
}

// A pivot at 90 with a chord of 45 leaves 45, which is on the right. A pivot at 350 with a chord
// of -45 gives 395, brought back to 35. Differences of exactly 0, 90, 180 or 270 are not on the
// right.
bool onRight(float pivotEulerZ, eng::Vec2 pivot, eng::Vec2 target) {
    float angle = pivotEulerZ - chordAngle(target.x - pivot.x, target.y - pivot.y);
    if (angle > 360) angle -= 360;
    return (angle > 0 && angle < 90) || (angle > 180 && angle < 270);
}

// For a slanted chord the sign carries the side: positive to the right, negative to the left. A
// chord from (0,0) to (10,-10) has the angle -45, so it gives 45 on the right and stays -45 on the
// left.
float bendAngle(eng::Vec2 start, eng::Vec2 end, bool targetOnRight) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    float a = chordAngle(dx, dy);
    if (targetOnRight) {
        if ((dx > 0 && dy < 0) || (dx < 0 && dy > 0)) a = -a;
    } else {
        if ((dx > 0 && dy > 0) || (dx < 0 && dy < 0)) a = -a;
    }
    return a;
}

float lapPercent(float currDistance, int lapLength) {
    if (lapLength <= 0) return 0;
    float p = currDistance / static_cast<float>(lapLength) * 100.0f;
    // On a lap of 100, a distance of 250 gives 50 and -25 gives 75. Exactly 100 is left as it is.
    if (p > 100) p = std::fmod(p, 100.0f);
    if (p < 0) p = std::fmod(p, 100.0f) + 100.0f;
    return p;
}

// With lengths 0, 3, 7, 12 and D at 5, the segment is 1 and the point lies halfway along it, (5 -
// 3) / 4. Mismatched tables, a D outside the circuit and a D exactly on a waypoint return the
// untouched result; callers take a negative segment as no point.
MapPoint pointAt(const std::vector<eng::Vec2>& w, const std::vector<float>& cumulative, float D) {
    MapPoint out;
    const int n = static_cast<int>(w.size());
    if (n < 2 || static_cast<int>(cumulative.size()) != n + 1) return out;
    // The lengths only grow along the circuit: the segment is found by bisection.
    const auto after = std::upper_bound(cumulative.begin(), cumulative.end(), D);
    if (after == cumulative.begin() || after == cumulative.end()) return out;
    const int i = static_cast<int>(after - cumulative.begin()) - 1;
    const float c = cumulative[static_cast<size_t>(i)];
    const float s = cumulative[static_cast<size_t>(i + 1)];
    if (!(c < D && D < s)) return out;
    const eng::Vec2 cur = w[static_cast<size_t>(i)];
    const eng::Vec2 next = w[static_cast<size_t>((i + 1) % n)];
    out.segment = i;
    out.position = cur + (next - cur) * ((D - c) / (s - c));
    return out;
}

// Unfolds the chord angle into a full direction: (-1,1) goes from -45 to 135, (-1,-1) from 45 to
// 225 and (-1,0) from 0 to 180.
float segmentDirection(eng::Vec2 cur, eng::Vec2 next) {
    float a = chordAngle(next.x - cur.x, next.y - cur.y);
    if (a < 0 && next.y > cur.y) a += 180;
    if (a > 0 && next.y < cur.y) a += 180;
    if (a == 0 && next.x < cur.x) a += 180;
    return a;
}

// With nine waypoints the bends run 1 to 4, 5 to 8, then 1 to 4 again with the lap raised. A start
// index of 0 means no bend has been loaded, so leaving it does not count as a lap.
BendStep nextBend(int bendStartIndex, int dummyLap, int waypointCount) {
    BendStep step{bendStartIndex, 0, dummyLap};
    if (step.startIndex == 0) {
        step.startIndex = 1;
    } else {
        step.startIndex += 4;
        if (step.startIndex >= waypointCount) {
            step.startIndex = 1;
            step.dummyLap += 1;
        }
    }
    step.endIndex = step.startIndex + 3;
    // Needed only for other counts: with 4m + 1 points the end index never passes the last one.
    if (step.endIndex >= waypointCount) step.endIndex -= waypointCount;
    return step;
}

}  // namespace route

namespace {

constexpr float AHEAD_DOT_SCALE = 1.3f;
constexpr float ARROW_TURN_RATE = 5.0f;

eng::Vec2 anchored(const eng::GameObject& obj) {
    auto* rt = obj.getComponent<eng::RectTransform>();
    return rt ? rt->anchoredPosition : eng::Vec2(obj.transform.localPosition);
}

void setAnchored(eng::GameObject& obj, eng::Vec2 p) {
    eng::rectOf(obj).anchoredPosition = p;
}

bool sameColor(const eng::Color& a, const eng::Color& b) {
    return a == b;
}

}  // namespace

void MapManager::Awake() {
    agent = this;
    clampLevelNumbers();
}

void MapManager::OnDestroy() {
    // Another map may have registered itself since, and its entry must survive this one's end.
    if (agent == this) agent = nullptr;
}

// Raises counts below one so that no race starts without a lap or a target, and also caps the
// police targets from above.
void MapManager::clampLevelNumbers() {
    laps = std::max(laps, 1);
    smashCount = std::max(smashCount, 1);
    policeModeTotalOpponents = std::clamp(policeModeTotalOpponents, 1, MAX_POLICE_TARGETS);
    trackLength = std::max(trackLength, MIN_TRACK_LENGTH);
}

std::vector<eng::Vec2> MapManager::waypointPositions() const {
    std::vector<eng::Vec2> out;
    if (!waypointsParent) return out;
    // The order of the children is the order of the route.
    for (auto* wp : waypointsParent->children()) out.push_back(anchored(*wp));
    return out;
}

void MapManager::Start() {
    cachedWaypoints_ = waypointPositions();
    cumulative_ = route::cumulativeLengths(cachedWaypoints_);
    // There is an entry to read even without waypoints; the total is then 0, and that switches off
    // both the bends and the dots.
    totalDistance = cumulative_.back();
    dummyLap = 1;
    if (!waypointsParent) return;
    const bool hideFirst = GamePlay::agent && GamePlay::agent->gameType == GameType::HP;
    const auto points = waypointsParent->children();
    // Only the first waypoint can stay visible, and in the chase not even that one.
    for (size_t i = 0; i < points.size(); ++i) points[i]->setActive(i == 0 && !hideFirst);
}

bool MapManager::whetherOnRight(const eng::GameObject& pivot, const eng::GameObject& target) const {
    return route::onRight(pivot.transform.eulerAngles().z, anchored(pivot), anchored(target));
}

// Each call moves on by one bend, so the stored index and lap must not be changed between calls.
void MapManager::loadNextBend() {
    GamePlay* gp = GamePlay::agent;
    const int n = static_cast<int>(cachedWaypoints_.size());
    if (!gp || !waypointsParent) return;
    // The loader rejects such maps; a map built by hand is still guarded here.
    if (n < route::MIN_WAYPOINTS || !(totalDistance > 0)) {
        eng::log("Route map '" + gameObject().name + "' has " + std::to_string(n) +
                 " waypoints and length " + std::to_string(totalDistance) + "; no bends");
        return;
    }
    const route::BendStep step = route::nextBend(bendStartIndex, dummyLap, n);
    bendStartIndex = step.startIndex;
    dummyLap = step.dummyLap;
    bendStartPoint = waypointsParent->child(step.startIndex);
    bendEndPoint = waypointsParent->child(step.endIndex);
    const eng::Vec2 start = cachedWaypoints_[static_cast<size_t>(step.startIndex)];
    const eng::Vec2 end = cachedWaypoints_[static_cast<size_t>(step.endIndex)];
    // The dummy is used rather than the visible arrow because it takes its direction at once,
    // while the arrow eases into it.
    const bool right =
        playerPointDummy && bendEndPoint ? whetherOnRight(*playerPointDummy, *bendEndPoint) : false;
    const float angle = route::bendAngle(start, end, right);
    const float lap = static_cast<float>(gp->lapLength);
    const float passes = lap * static_cast<float>(dummyLap - 1);
    const float ls = cumulative_[static_cast<size_t>(step.startIndex)];
    const float le = cumulative_[static_cast<size_t>(step.endIndex)];
    // Map length is scaled to lap length and the laps passed are added. A bend starting at 25 of
    // 100 on a lap of 2000 starts at 2500 in the second lap.
    gp->nextBend(angle, ls / totalDistance * lap + passes, le / totalDistance * lap + passes);
    gp->setBend();
}

void MapManager::Update() {
    setVehiclesOnMap();
    const eng::Rect box = eng::rectOf(gameObject()).screenRect();
    // Stored as two corners, not as a corner and a size.
    RaceSceneState::current.routeMapBox = {box.x, box.y, box.x + box.w, box.y + box.h};
}

// The percent and covered distance are shared members overwritten for each vehicle. The player
// comes last, so after a full pass they hold the player's values.
void MapManager::setVehiclesOnMap() {
    GamePlay* gp = GamePlay::agent;
    if (!gp || gp->lapLength <= 0 || cachedWaypoints_.size() < 2 || !(totalDistance > 0)) return;
    if (gp->opponentsParent) {
        const std::vector<Vehicle*>& field = fieldVehicles_.of(gp->opponentsParent.get());
        for (size_t i = 0; i < field.size(); ++i) {
            Vehicle* v = field[i];
            currentPathPercent = route::lapPercent(v->currDistance, gp->lapLength);
            coveredDistance = totalDistance * currentPathPercent / 100.0f;
            const route::MapPoint at =
                route::pointAt(cachedWaypoints_, cumulative_, coveredDistance);
            if (at.segment >= 0 && v->rankDot)
                dotRect(i, v->rankDot->gameObject()).anchoredPosition = at.position;
            markRivalAhead(v->gameObject(), *v);
        }
    }
    Vehicle* me = GamePlay::player;
    if (!me) return;
    currentPathPercent = route::lapPercent(me->currDistance, gp->lapLength);
    coveredDistance = totalDistance * currentPathPercent / 100.0f;
    const route::MapPoint at = route::pointAt(cachedWaypoints_, cumulative_, coveredDistance);
    // Without a point the arrow and the dummy stay where they were.
    if (at.segment < 0) return;
    const int n = static_cast<int>(cachedWaypoints_.size());
    const eng::Vec2 cur = cachedWaypoints_[static_cast<size_t>(at.segment)];
    // The last segment leads back to the first waypoint.
    const eng::Vec2 next = cachedWaypoints_[static_cast<size_t>((at.segment + 1) % n)];
    const float a = route::segmentDirection(cur, next);
    // Paused, the arrow stays as it is: its turn never quite lands, and a paused race must
    // stand still.
    if (playerPoint) {
        setAnchored(*playerPoint, at.position);
        // The map's own turn is added because this is a world rotation. The dummy goes without it,
        // as its angle is compared with chords in map coordinates.
        const eng::Quat to = eng::angleAxis(a + transform().eulerAngles().z, {0, 0, 1});
        if (gp->isPaused != 1)
            playerPoint->transform.setRotation(eng::slerp(playerPoint->transform.rotation(), to,
                                                          eng::Time::deltaTime * ARROW_TURN_RATE));
    }
    if (playerPointDummy) {
        setAnchored(*playerPointDummy, at.position);
        playerPointDummy->transform.setRotation(eng::angleAxis(a, {0, 0, 1}));
    }
}

// Caches the lookup by place in the field. An entry is renewed when that place has a different dot
// or its rectangle is gone.
eng::RectTransform& MapManager::dotRect(size_t i, eng::GameObject& dot) {
    if (dotRects_.size() <= i) dotRects_.resize(i + 1);
    DotRect& d = dotRects_[i];
    if (d.dot.get() != &dot || !d.rect) {
        d.dot.reset(&dot);
        d.rect.reset(&eng::rectOf(dot));
    }
    return *d.rect;
}

void MapManager::markRivalAhead(eng::GameObject& rival, const Vehicle& v) {
    Vehicle* me = GamePlay::player;
    if (!me || !v.rankDot) return;
    eng::Image& dot = *v.rankDot;
    const bool black = sameColor(dot.color, eng::Color::black());
    // With the player third, the rival ranked second is marked. A dot already red returns early,
    // so the pointer is set only when the mark changes.
    if (me->rank == v.rank + 1) {
        if (black || sameColor(dot.color, eng::Color::red())) return;
        dot.color = eng::Color::red();
        dot.gameObject().transform.localScale = eng::Vec3(AHEAD_DOT_SCALE);
        GamePlay::agent->setPointer(rival);
        return;
    }
    // Black dots are never recoloured; any other rival not directly ahead goes back to grey at
    // normal size.
    if (black) return;
    dot.color = eng::Color::grey();
    dot.gameObject().transform.localScale = eng::Vec3(1);
}

}  // namespace tr
