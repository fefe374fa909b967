// The route map: bend angles with their guards, lap percentages, placement on the drawn
// circuit (the closing segment included), the marking of the rival just ahead and the bend
// directions the shipped circuits give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../case_names.h"
#include "race/map_manager.h"
#include "race_fixture.h"
#include "vehicles/opponent.h"

namespace tr::test {
namespace {

struct Chord {
    float dx, dy, angle;
};

std::string caseName(const Chord& c) {
    return "Dx" + case_names::number(c.dx) + "Dy" + case_names::number(c.dy);
}
void PrintTo(const Chord& c, std::ostream* os) {
    *os << caseName(c);
}

class ChordAngles : public ::testing::TestWithParam<Chord> {};

TEST_P(ChordAngles, StayInsideMinusNinetyToNinety) {
    const Chord c = GetParam();
    const float a = route::chordAngle(c.dx, c.dy);
    EXPECT_NEAR(a, c.angle, 1e-3f);
    EXPECT_GT(a, -90);
    EXPECT_LT(a, 90);
}

INSTANTIATE_TEST_SUITE_P(Chords, ChordAngles,
                         ::testing::Values(Chord{1, 1, 45}, Chord{-1, 1, -45}, Chord{2, 0, 0},
                                           Chord{0, 5, 89.9f}, Chord{0, -5, -89.9f},
                                           Chord{0, 0, 0}),
                         case_names::ByCaseName());

TEST(RouteGeometry, LeftRightTestHasNoNaNOnAVerticalOrZeroChord) {
    // pivot z 100 − 89.9 = 10.1: right; pivot z 0 − 89.9: left.
    EXPECT_TRUE(route::onRight(100, {0, 0}, {0, 10}));
    EXPECT_FALSE(route::onRight(0, {0, 0}, {0, 10}));
    EXPECT_TRUE(route::onRight(45, {3, 3}, {3, 3}));
    EXPECT_TRUE(std::isfinite(route::bendAngle({1, 1}, {1, 1}, true)));
    EXPECT_FLOAT_EQ(route::bendAngle({1, 1}, {1, 9}, false), 89.9f);
}

TEST(RouteGeometry, SideCorrectionMirrorsTheChordAngle) {
    // Chord (10, -10): -45; a target on the right flips it, on the left it stays.
    EXPECT_FLOAT_EQ(route::bendAngle({0, 0}, {10, -10}, true), 45);
    EXPECT_FLOAT_EQ(route::bendAngle({0, 0}, {10, -10}, false), -45);
    EXPECT_FLOAT_EQ(route::bendAngle({0, 0}, {10, 10}, false), -45);
    EXPECT_FLOAT_EQ(route::bendAngle({0, 0}, {10, 10}, true), 45);
}

TEST(RouteGeometry, LapPercentWrapsIntoOneLap) {
    EXPECT_NEAR(route::lapPercent(10500, 10000), 5, 1e-4f);
    EXPECT_NEAR(route::lapPercent(-300, 10000), 97, 1e-4f);
    EXPECT_FLOAT_EQ(route::lapPercent(5000, 10000), 50);
    EXPECT_FLOAT_EQ(route::lapPercent(5000, 0), 0);
}

// A 40 × 40 square with its bend points: w0 (0,-20) … w4 (-20,-20), back to w0.
const std::vector<eng::Vec2> SQUARE{{0, -20}, {20, -20}, {20, 20}, {-20, 20}, {-20, -20}};

TEST(RouteGeometry, CircuitLengthIncludesTheClosingSegment) {
    const auto c = route::cumulativeLengths(SQUARE);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_FLOAT_EQ(c[4], 20 + 40 + 40 + 40);
    EXPECT_FLOAT_EQ(c[5], 160);
}

TEST(RouteGeometry, PlacementCoversTheClosingSegmentBackToTheStart) {
    const auto c = route::cumulativeLengths(SQUARE);
    const auto mid = route::pointAt(SQUARE, c, 40);
    EXPECT_EQ(mid.segment, 1);
    EXPECT_EQ(mid.position, eng::Vec2(20, 0));
    // Path length 150 is on the last stretch, from (-20,-20) back to (0,-20).
    const auto closing = route::pointAt(SQUARE, c, 150);
    EXPECT_EQ(closing.segment, 4);
    EXPECT_EQ(closing.position, eng::Vec2(-10, -20));
    // A vehicle 45 units behind the line of a 4000 lap is at 98.9 % of it: on that stretch.
    const float p = route::lapPercent(-45, 4000);
    EXPECT_EQ(route::pointAt(SQUARE, c, 160 * p / 100).segment, 4);
}

TEST(RouteGeometry, ArrowPointsAlongItsSegment) {
    EXPECT_FLOAT_EQ(route::segmentDirection({0, 0}, {10, 0}), 0);
    EXPECT_FLOAT_EQ(route::segmentDirection({0, 0}, {-10, 0}), 180);
    EXPECT_FLOAT_EQ(route::segmentDirection({0, 0}, {10, 10}), 45);
    EXPECT_FLOAT_EQ(route::segmentDirection({0, 0}, {-10, -10}), 225);
    EXPECT_FLOAT_EQ(route::segmentDirection({0, 0}, {-10, 10}), 135);
    EXPECT_NEAR(route::segmentDirection({0, 0}, {0, -10}), -89.9f, 1e-3f);
}

// ---- the map in a race ----

class RouteMapInRace : public RaceScene {
  protected:
    void SetUp() override {
        RaceScene::SetUp();
        loadRace(GameType::Rally, 1);
        frames(3);
    }
    std::vector<Opponent*> rivals() {
        std::vector<Opponent*> out;
        for (auto* obj : race().opponentsParent->children())
            out.push_back(obj->getComponent<Opponent>());
        return out;
    }
};

TEST_F(RouteMapInRace, OnlyTheMapOfTheLevelSurvives) {
    EXPECT_EQ(MapManager::agent->gameObject().name, "Map_1");
    int maps = 0;
    for (auto* c : engine.world().components())
        if (dynamic_cast<MapManager*>(c)) ++maps;
    EXPECT_EQ(maps, 1);
}

TEST_F(RouteMapInRace, PlayerBehindTheStartLineIsDrawnOnTheClosingStretch) {
    ASSERT_LT(bike().currDistance, 0);
    const MapManager& map = *MapManager::agent;
    const auto w = map.waypointPositions();
    const eng::Vec2 arrow = eng::rectOf(*map.playerPoint).anchoredPosition;
    const eng::Vec2 last = w.back(), first = w.front();
    // On the segment last → first: collinear and between its ends.
    const eng::Vec2 a = arrow - last, seg = first - last;
    EXPECT_NEAR(a.x * seg.y - a.y * seg.x, 0, 1e-1f);
    const float t = glm::dot(a, seg) / glm::dot(seg, seg);
    EXPECT_GT(t, 0.5f);
    EXPECT_LT(t, 1);
}

TEST_F(RouteMapInRace, RivalDirectlyAheadIsRedAndOthersGrey) {
    race().pause();  // holds the standings still
    auto field = rivals();
    ASSERT_GE(field.size(), 3u);
    for (size_t i = 0; i < field.size(); ++i) field[i]->rank = static_cast<int>(i) + 2;
    bike().rank = 4;                                 // field[1] has rank 3: directly ahead
    field[2]->rankDot->color = eng::Color::black();  // a wrecked rival
    frames(1);
    EXPECT_EQ(field[1]->rankDot->color, eng::Color::red());
    EXPECT_FLOAT_EQ(field[1]->rankDot->transform().localScale.x, 1.3f);
    EXPECT_EQ(race().pointer->parent(), &field[1]->gameObject());
    EXPECT_EQ(field[0]->rankDot->color, eng::Color::grey());
    EXPECT_EQ(field[2]->rankDot->color, eng::Color::black());
    bike().rank = 3;  // passed it: the next one ahead turns red, the passed one grey
    frames(1);
    EXPECT_EQ(field[1]->rankDot->color, eng::Color::grey());
    EXPECT_FLOAT_EQ(field[1]->rankDot->transform().localScale.x, 1);
    EXPECT_EQ(field[0]->rankDot->color, eng::Color::red());
}

// A rival level with the bike has its dot on the bike's arrow, whatever happened to the field
// or the dots since the map last placed them; every other rival rides far ahead.
struct DotCase {
    const char* name;
    friend void PrintTo(const DotCase& c, std::ostream* os) { *os << c.name; }
    // Changes the field (rivals 0, 1, 2, …); returns the rival level with the bike.
    std::function<Opponent&(const std::vector<Opponent*>& field)> change;
};

class RankDotOnTheMap : public RouteMapInRace, public ::testing::WithParamInterface<DotCase> {};

TEST_P(RankDotOnTheMap, SitsWhereItsRivalIs) {
    race().pause();  // holds every distance where the test puts it
    auto field = rivals();
    ASSERT_GE(field.size(), 3u);
    for (Opponent* r : field) r->currDistance = bike().currDistance + 500;
    frames(1);
    Opponent& level = GetParam().change(field);
    level.currDistance = bike().currDistance;
    frames(1);
    const eng::Vec2 arrow = eng::rectOf(*MapManager::agent->playerPoint).anchoredPosition;
    EXPECT_EQ(eng::rectOf(level.rankDot->gameObject()).anchoredPosition, arrow);
    for (Opponent* r : rivals()) {
        if (r == &level) continue;
        EXPECT_NE(eng::rectOf(r->rankDot->gameObject()).anchoredPosition, arrow) << r->name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankDotOnTheMap,
    ::testing::Values(DotCase{"ItsOwnDot",
                              [](const std::vector<Opponent*>& f) -> Opponent& { return *f[1]; }},
                      DotCase{"ANewDotInPlaceOfTheOne",
                              [](const std::vector<Opponent*>& f) -> Opponent& {
                                  eng::GameObject& old = f[1]->rankDot->gameObject();
                                  eng::GameObject& dot = eng::createObject("NewDot", old.parent());
                                  f[1]->rankDot = &dot.addComponent<eng::Image>();
                                  return *f[1];
                              }},
                      DotCase{"DotsSwappedBetweenTwoRivals",
                              [](const std::vector<Opponent*>& f) -> Opponent& {
                                  std::swap(f[0]->rankDot, f[1]->rankDot);
                                  return *f[0];
                              }},
                      DotCase{"ARivalBeforeItLeftTheField",
                              [](const std::vector<Opponent*>& f) -> Opponent& {
                                  f[0]->gameObject().setParent(nullptr);
                                  return *f[1];
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the shipped circuits ----

// Each shipped level raced as the game races it: the first bend loaded by the start routine with
// the rider behind the line, every later one in the frame the rider passes the end of the bend
// before, while the map still shows the rider where the last frame left it, just short of it.
class ShippedCircuit : public RaceScene, public ::testing::WithParamInterface<int> {
  protected:
    static constexpr float START_ROUTINE_SECONDS = 0.2f;
    static constexpr float SHORT_OF_BEND_END = 1;
    static constexpr int LAPS_CHECKED = 2;

    // The pending direction (+1 or −1) of every bend over the first laps.
    std::vector<int> bendDirections() {
        loadRace(GameType::Rally, GetParam());
        seconds(START_ROUTINE_SECONDS);
        MapManager& map = *MapManager::agent;
        std::vector<int> out;
        while (map.dummyLap <= LAPS_CHECKED) {
            out.push_back(race().bend > 0 ? 1 : -1);
            bike().currDistance = race().bendEndDistance - SHORT_OF_BEND_END;
            map.setVehiclesOnMap();
            map.loadNextBend();
        }
        return out;
    }
};

std::string spelled(const std::vector<int>& directions) {
    std::string s;
    for (int d : directions) s += d > 0 ? '+' : '-';
    return s;
}

TEST_P(ShippedCircuit, TurnsBothWaysWithAtLeastAThirdOfItsBendsTheRarerWay) {
    const std::vector<int> d = bendDirections();
    const auto plus = static_cast<size_t>(std::count(d.begin(), d.end(), 1));
    const size_t rarer = std::min(plus, d.size() - plus);
    EXPECT_GE(rarer * 3, d.size()) << "level " << GetParam() << " bends " << spelled(d);
}

TEST_P(ShippedCircuit, RepeatsItsBendsOnEveryLap) {
    // A first bend that hinges on where the rider stands would turn differently after the line.
    const std::vector<int> d = bendDirections();
    const size_t perLap = d.size() / LAPS_CHECKED;
    const std::vector<int> first(d.begin(), d.begin() + static_cast<long>(perLap));
    const std::vector<int> second(d.begin() + static_cast<long>(perLap), d.end());
    EXPECT_EQ(first, second) << "level " << GetParam() << " bends " << spelled(d);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedCircuit, ::testing::Range(FIRST_LEVEL, LEVEL_COUNT + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// The arrow over the rival just ahead: in the lap games it hangs over that rival, clear of its
// helmet; the target games mark their targets themselves and never show it.
class RivalAheadArrow : public RaceScene, public ::testing::WithParamInterface<GameType> {
  protected:
    void SetUp() override { prepareRaceWorld(true, true); }
};

std::string caseName(GameType g) {
    return "GameType" + std::to_string(static_cast<int>(g));
}

// The lowest and highest world heights of the meshes under `obj`.
std::pair<float, float> heights(const eng::GameObject& obj) {
    std::pair<float, float> span{1e9f, -1e9f};
    if (const auto* r = obj.getComponent<eng::MeshRenderer>(); r && r->mesh)
        for (int c = 0; c < 8; ++c) {
            const eng::Vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
            const float y =
                (obj.transform.worldMatrix() *
                 eng::Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1))
                    .y;
            span = {std::min(span.first, y), std::max(span.second, y)};
        }
    for (const eng::GameObject* child : obj.children()) {
        const auto s = heights(*child);
        span = {std::min(span.first, s.first), std::max(span.second, s.second)};
    }
    return span;
}

TEST_P(RivalAheadArrow, HangsClearOverTheRivalAheadInTheLapGamesOnly) {
    loadRace(GetParam(), 1);
    const bool lapGame = GetParam() == GameType::Rally || GetParam() == GameType::KnockOut;
    ASSERT_TRUE(race().pointer);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        const eng::GameObject& arrow = *race().pointer;
        if (!lapGame) {
            ASSERT_FALSE(arrow.activeInHierarchy()) << "frame " << i << ": a second marker";
            continue;
        }
        if (!arrow.activeInHierarchy()) continue;
        const eng::GameObject* rival = arrow.parent();
        ASSERT_TRUE(rival && rival->getComponent<Opponent>()) << "frame " << i;
        const eng::GameObject* rider = rival->findDeep("Rider");
        const float top = heights(rider ? *rider : *rival).second;
        EXPECT_GT(heights(arrow).first, top)
            << "frame " << i << ": the arrow sinks into " << rival->name;
    }
    if (lapGame) {
        EXPECT_TRUE(race().pointer->activeInHierarchy()) << "no rival ahead was marked";
    }
}

INSTANTIATE_TEST_SUITE_P(GameTypes, RivalAheadArrow,
                         ::testing::Values(GameType::Rally, GameType::KnockOut, GameType::HP,
                                           GameType::SmashAndCrash),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace tr::test
