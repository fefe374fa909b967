// Trigger entry/exit events and ray casts.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../case_names.h"
#include "platform/engine.h"

namespace {

// Drives box colliders through a real engine and checks trigger events, ray casts, world bounds
// and tag look-ahead. Each fixture owns an engine, and its helper creates boxes in that engine's
// world, so tests alter them directly through their transforms, tags and components. Trigger
// results appear only after the engine is stepped, and come back through components that record
// the callbacks. Ray and bounds queries are asked directly and must reflect the boxes as they
// stand, except that a destroyed object needs a step before it is gone.
class Counter : public eng::Component {
  public:
    int enters = 0, exits = 0;
    std::string lastOther;
    void OnTriggerEnter(eng::BoxCollider& other) override {
        ++enters;
        lastOther = other.gameObject().name;
    }
    void OnTriggerExit(eng::BoxCollider&) override { ++exits; }
};

struct TriggerTest : ::testing::Test {
    eng::Engine engine;
    // Members initialise in declaration order, so the engine must stay above the objects, and the
    // objects above the references to their counters.
    eng::GameObject& bike = make("Bike", {0, 0, 0}, false);
    eng::GameObject& coin = make("Coin", {0, 0, 20}, true);
    Counter& bikeEvents = *bike.getComponent<Counter>();
    Counter& coinEvents = *coin.getComponent<Counter>();

    // Gives each object a recorder as well as a box, so both sides of a contact can be checked. A
    // box of size 2 reaches 1 unit from its centre: the bike covers z -1 to 1 and the coin 19 to
    // 21, so they start apart.
    eng::GameObject& make(const std::string& name, eng::Vec3 at, bool trigger) {
        auto& o = engine.world().create(name);
        o.transform.localPosition = at;
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 2};
        c.isTrigger = trigger;
        o.addComponent<Counter>();
        return o;
    }
};

TEST_F(TriggerTest, OneEntryWhileOverlappingAndOneExitAfter) {
    engine.step();
    // The boxes overlap once their centres are less than 2 apart. At 20 and 10 they are clear; 1.5
    // to -0.5 gives four overlapping passes in a row, which must still add up to one entry.
    for (float z : {20.0f, 10.0f, 1.5f, 0.5f, 0.0f, -0.5f}) {
        coin.transform.localPosition.z = z;
        engine.step();
    }
    EXPECT_EQ(bikeEvents.enters, 1);
    EXPECT_EQ(coinEvents.enters, 1);
    EXPECT_EQ(bikeEvents.lastOther, "Coin");
    EXPECT_EQ(bikeEvents.exits, 0);
    coin.transform.localPosition.z = -10;
    engine.step();
    // The second step, with the boxes still apart, shows that the exit is not raised again.
    engine.step();
    EXPECT_EQ(bikeEvents.exits, 1);
    EXPECT_EQ(coinEvents.exits, 1);
}

TEST_F(TriggerTest, DisabledCollidersAndSolidPairsRaiseNothing) {
    coin.getComponent<eng::BoxCollider>()->enabled = false;
    coin.transform.localPosition.z = 0;
    engine.runFrames(3);
    EXPECT_EQ(bikeEvents.enters, 0);
    // Both changes are made before the next step, so no pass sees an enabled trigger lying on the
    // bike, which would count as an entry.
    coin.getComponent<eng::BoxCollider>()->enabled = true;
    coin.getComponent<eng::BoxCollider>()->isTrigger = false;  // two solid boxes
    engine.runFrames(3);
    EXPECT_EQ(bikeEvents.enters, 0);
}

TEST_F(TriggerTest, RayCastHitsTheNearestEnabledCollider) {
    auto& far = make("Far", {0, 0, 40}, false);
    struct Case {
        eng::Vec3 origin, dir;
        float length;
        const char* expect;
    };
    // A null name means a miss. From z = 5 the coin's near face at 19 is 14 away, so a length of
    // 10 falls short. From z = 30 the coin lies behind the ray and the far box is the first one
    // met.
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}, 100, "Coin"},
        {{0, 0, 5}, {0, 0, 1}, 10, nullptr},  // too short
        {{0, 0, 5}, {0, 0, -1}, 100, "Bike"},
        {{5, 0, 5}, {0, 0, 1}, 100, nullptr},  // beside everything
        {{0, 0, 30}, {0, 0, 1}, 100, "Far"},
    };
    for (const auto& c : cases) {
        auto hit = eng::Physics::raycast(c.origin, c.dir, c.length);
        if (!c.expect) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // The assertion leaves the test on a miss, so the empty result is not dereferenced below.
        ASSERT_TRUE(hit.has_value()) << c.expect;
        EXPECT_EQ(hit->collider->gameObject().name, c.expect);
    }
    // With the coin switched off the ray must pass through it to the far box, whose near face is
    // at 40 - 1 = 39, or 34 from the origin.
    coin.getComponent<eng::BoxCollider>()->enabled = false;
    auto hit = eng::Physics::raycast({0, 0, 5}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().name, "Far");
    EXPECT_NEAR(hit->distance, 34, 1e-4);
    (void)far;
}

TEST_F(TriggerTest, BoundsFollowScaleAndRotation) {
    bike.transform.localScale = {1, 1, 3};
    bike.transform.setLocalEulerAngles({0, 90, 0});
    // Scaling makes the box 2 x 2 x 6, and the quarter turn about y lays its long side along x,
    // giving 6 and 2. No step is run first, so the bounds have to follow the transform at once.
    const eng::Bounds b = bike.getComponent<eng::BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 6, 1e-4);
    EXPECT_NEAR(b.size().z, 2, 1e-4);
}

// The trigger pass sweeps the boxes in the order of the pass before, sorted again: boxes that
// change places, come, go or come back between passes must still meet the coin.
enum class Shift { Overtake, Crowd, Add, DestroyThenMove, DisableMoveEnable, TakenOnContact };
struct SweepCase {
    const char* name;
    Shift shift;
    std::vector<std::string> entered;  // by the coin, in the order they are told
};

// The names of the boxes that entered, in the order the pass told them.
class Entries : public eng::Component {
  public:
    std::vector<std::string> names;
    void OnTriggerEnter(eng::BoxCollider& other) override {
        names.push_back(other.gameObject().name);
    }
};

// A pick-up's way: gone the moment it touches the coin, freed at the end of that frame.
class GoneOnContact : public eng::Component {
  public:
    void OnTriggerEnter(eng::BoxCollider&) override { gameObject().destroy(); }
};

struct TriggerSweepTest : ::testing::TestWithParam<SweepCase> {
    eng::Engine engine;
    // Attaches no recorder: the coin gets its own in the test, and the other boxes stay solid, so
    // overlaps among them raise nothing.
    eng::GameObject& box(const std::string& name, float z, bool trigger = false) {
        auto& o = engine.world().create(name);
        o.transform.localPosition = {0, 0, z};
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 2};
        c.isTrigger = trigger;
        return o;
    }
};

TEST_P(TriggerSweepTest, EveryBoxOnTheCoinIsTold) {
    const SweepCase& c = GetParam();
    eng::GameObject& coin = box("Coin", 0, true);
    Entries& entries = coin.addComponent<Entries>();
    eng::GameObject& a = box("A", 10);
    eng::GameObject& b = box("B", 20);
    eng::GameObject& far = box("C", 30);
    // This pass settles the order coin, A, B, C along z with nothing touching. Each case then
    // upsets that order before the final step.
    engine.step();
    switch (c.shift) {
        case Shift::Overtake:
            far.transform.localPosition.z = 0.5f;
            break;
        // Along z the boxes now stand C, B, A, yet the expected order is A, B, C, that of their
        // creation and of the earlier pass.
        case Shift::Crowd:
            a.transform.localPosition.z = 0.5f;
            b.transform.localPosition.z = 0.3f;
            far.transform.localPosition.z = 0.1f;
            break;
        case Shift::Add:
            box("D", 0);
            break;
        case Shift::DestroyThenMove:
            b.destroy();
            // Lets the destroyed box leave the world, and a pass run without it, before its
            // neighbour moves in.
            engine.step();
            a.transform.localPosition.z = 0.5f;
            break;
        // The box misses two passes and changes place between them, so the final pass must take it
        // up again at a position it did not have when last seen.
        case Shift::DisableMoveEnable:
            a.getComponent<eng::BoxCollider>()->enabled = false;
            engine.step();
            a.transform.localPosition.z = 0.5f;
            engine.step();
            a.getComponent<eng::BoxCollider>()->enabled = true;
            break;
        case Shift::TakenOnContact:
            a.addComponent<GoneOnContact>();
            a.transform.localPosition.z = 0.5f;
            // The box enters and destroys itself within this step. The recorder keeps its name, so
            // the case expects both A and the box that follows it.
            engine.step();
            far.transform.localPosition.z = 0.5f;
            break;
    }
    engine.step();
    // Comparing whole lists also catches a box told twice or in the wrong order.
    EXPECT_EQ(entries.names, c.entered);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSweepTest,
    ::testing::Values(
        SweepCase{"FarBoxOvertakesOntoTheCoin", Shift::Overtake, {"C"}},
        SweepCase{"AllCrowdOntoTheCoinInReverse", Shift::Crowd, {"A", "B", "C"}},
        SweepCase{"BoxAddedOnTheCoin", Shift::Add, {"D"}},
        SweepCase{"BoxDestroyedThenAnotherMovesIn", Shift::DestroyThenMove, {"A"}},
        SweepCase{"DisabledBoxMovedInAndEnabled", Shift::DisableMoveEnable, {"A"}},
        SweepCase{"BoxTakenOnContactThenAnotherMovesIn", Shift::TakenOnContact, {"A", "C"}}),
    case_names::ByCaseName{});

// A look-ahead for one tag: true only when the nearest box on the ray carries it.
struct TaggedRayCase {
    const char* name;
    float hurdleZ;       // the tagged box, centred on the ray
    float wallZ;         // an untagged box on the ray; 0 for none
    float hurdleX;       // sideways offset of the tagged box
    float length;        // of the ray, cast from z = 0 along +z
    bool hurdleIgnored;  // the tagged box is the caster's own
    bool hurdleEnabled;
    bool expected;
    const char* wallTag = "Untagged";  // tags one letter or the first letter away
};
using case_names::caseName;
using case_names::PrintTo;

// Boxes two units wide with a tag each.
struct TaggedBoxes : ::testing::Test {
    eng::Engine engine;

    // Returns the collider, since callers switch it off or pass it as the one to ignore; its
    // object is reached through gameObject().
    eng::BoxCollider& box(const std::string& name, const std::string& tag, eng::Vec3 at) {
        auto& o = engine.world().create(name);
        o.tag = tag;
        o.transform.localPosition = at;
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 2};
        return c;
    }
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct TaggedRayTest : TaggedBoxes, ::testing::WithParamInterface<TaggedRayCase> {};

TEST_P(TaggedRayTest, FindsTheTagOnlyOnTheNearestBox) {
    const TaggedRayCase& c = GetParam();
    // Boxes of other tags beside the ray, as on a road full of pick-ups.
    for (int i = 0; i < 5; ++i) box("Coin", "Untagged", {6, 0, 4.0f * static_cast<float>(i)});
    // Created in every case, even those about the wall alone, where it stands at 30, out of reach.
    // The tag therefore exists in the world and a false answer cannot come from its absence.
    eng::BoxCollider& hurdle = box("Hurdle", "Hurdle", {c.hurdleX, 0, c.hurdleZ});
    hurdle.enabled = c.hurdleEnabled;
    if (c.wallZ != 0) box("Wall", c.wallTag, {0, 0, c.wallZ});
    const eng::BoxCollider* ignore = c.hurdleIgnored ? &hurdle : nullptr;
    // The direction is 2 long on purpose: the length counts in world units, not in multiples of
    // the direction. A hurdle at 30 has its near face at 29, which a reach of 2 x 20 would wrongly
    // find.
    EXPECT_EQ(eng::Physics::firstHitHasTag({0, 0, 0}, {0, 0, 2}, c.length, "Hurdle", ignore),
              c.expected);
    // It agrees with the full cast.
    const auto hit = eng::Physics::raycast({0, 0, 0}, {0, 0, 2}, c.length, ignore);
    EXPECT_EQ(hit && hit->collider->gameObject().tag == "Hurdle", c.expected);
}

// The look-alike tags differ from the wanted one at the first letter with equal length, at the
// last letter, or by one extra letter, so a match on length or prefix alone would fail here.
INSTANTIATE_TEST_SUITE_P(
    Physics, TaggedRayTest,
    ::testing::Values(
        TaggedRayCase{"HurdleAloneAhead", 10, 0, 0, 20, false, true, true},
        TaggedRayCase{"WallInFrontOfTheHurdle", 10, 5, 0, 20, false, true, false},
        TaggedRayCase{"HurdleInFrontOfTheWall", 5, 10, 0, 20, false, true, true},
        TaggedRayCase{"HurdleBeyondTheRay", 30, 0, 0, 20, false, true, false},
        TaggedRayCase{"HurdleBesideTheRay", 10, 0, 5, 20, false, true, false},
        TaggedRayCase{"OwnBoxIsTheHurdle", 10, 0, 0, 20, true, true, false},
        TaggedRayCase{"DisabledHurdle", 10, 0, 0, 20, false, false, false},
        TaggedRayCase{"WallOnlyAhead", 30, 5, 0, 20, false, true, false},
        TaggedRayCase{"TagOfTheSameLengthOnlyAhead", 30, 5, 0, 20, false, true, false, "Border"},
        TaggedRayCase{"TagOneLetterOffOnlyAhead", 30, 5, 0, 20, false, true, false, "Hurdlf"},
        TaggedRayCase{"LongerTagOnlyAhead", 30, 5, 0, 20, false, true, false, "Hurdles"},
        TaggedRayCase{"LookalikeTagBehindTheHurdle", 5, 10, 0, 20, false, true, true, "Hurdlf"}),
    case_names::ByCaseName{});

// The boxes of a tag are listed once between casts: a change between two casts must show in
// the second, as the full cast sees it.
enum class Between {
    RetagWallAsHurdle,
    RetagHurdleAway,
    AddHurdle,
    AddColliderToTaggedObject,
    DestroyHurdle,
    RemoveWall
};
struct TagChangeCase {
    const char* name;
    Between change;
    bool hurdleAtStart;
    bool firstExpected;
    bool secondExpected;
};

struct TaggedRayChangeTest : TaggedBoxes, ::testing::WithParamInterface<TagChangeCase> {
    // Reaches 20 units and ignores no collider, so the answers before and after a change differ
    // only through the world.
    bool cast() { return eng::Physics::firstHitHasTag({0, 0, 0}, {0, 0, 1}, 20, "Hurdle"); }
};

TEST_P(TaggedRayChangeTest, SeesChangesMadeBetweenCasts) {
    const TagChangeCase& c = GetParam();
    for (int i = 0; i < 5; ++i) box("Coin", "Untagged", {6, 0, 4.0f * static_cast<float>(i)});
    eng::BoxCollider& wall = box("Wall", "Untagged", {0, 0, 5});
    // Null unless the case starts with a hurdle. The retag-away and destroy cases dereference it,
    // so they must set hurdleAtStart.
    eng::GameObject* hurdle =
        c.hurdleAtStart ? &box("Hurdle", "Hurdle", {0, 0, 3}).gameObject() : nullptr;
    // Carries the tag but has no collider, so a ray must not find it until one is added. It stands
    // at 2, nearer than the wall at 5.
    eng::GameObject& bare = engine.world().create("Bare");
    bare.tag = "Hurdle";
    bare.transform.localPosition = {0, 0, 2};
    EXPECT_EQ(cast(), c.firstExpected);
    switch (c.change) {
        case Between::RetagWallAsHurdle:
            // The tag is a plain assignment with no call to announce it, yet the next cast must
            // see it.
            wall.gameObject().tag = "Hurdle";
            break;
        case Between::RetagHurdleAway:
            hurdle->tag = "Border";
            break;
        case Between::AddHurdle:
            box("Hurdle", "Hurdle", {0, 0, 3});
            break;
        case Between::AddColliderToTaggedObject:
            bare.addComponent<eng::BoxCollider>();
            break;
        case Between::DestroyHurdle:
            hurdle->destroy();
            // Destruction takes effect at the end of a frame, so a step is needed before the
            // second cast.
            engine.step();
            break;
        case Between::RemoveWall:
            // The wall is behind the hurdle, so the answer stays true after it goes. The wall
            // reference must not be used past the step.
            wall.gameObject().destroy();
            engine.step();
            break;
    }
    EXPECT_EQ(cast(), c.secondExpected);
    // A caller that asks first must not be told there is nothing to look for.
    if (c.secondExpected) {
        // Checked only where the cast finds the tag; a false cast promises nothing here, since the
        // bare object keeps the tag without a collider.
        EXPECT_TRUE(eng::Physics::anyTagged("Hurdle"));
    }
    const auto hit = eng::Physics::raycast({0, 0, 0}, {0, 0, 1}, 20);
    EXPECT_EQ(hit && hit->collider->gameObject().tag == "Hurdle", c.secondExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TaggedRayChangeTest,
    ::testing::Values(
        TagChangeCase{"WallRetaggedAsTheTag", Between::RetagWallAsHurdle, false, false, true},
        TagChangeCase{"HurdleRetaggedAway", Between::RetagHurdleAway, true, true, false},
        TagChangeCase{"HurdleAddedInFrontOfTheWall", Between::AddHurdle, false, false, true},
        TagChangeCase{"ColliderAddedToATaggedObject", Between::AddColliderToTaggedObject, false,
                      false, true},
        TagChangeCase{"HurdleDestroyed", Between::DestroyHurdle, true, true, false},
        TagChangeCase{"WallBehindTheHurdleRemoved", Between::RemoveWall, true, true, true}),
    case_names::ByCaseName{});

}  // namespace
