// Lifecycle, destruction and scene loading of the engine, driven frame by frame.
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "../case_names.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

using eng::Component;
using eng::GameObject;

// Where the hooks of the test components write. It points at the running fixture's own vector and
// owns nothing; while it is null, as in tests that make an Engine without EngineTest, note() drops
// the event.
std::vector<std::string>* g_events = nullptr;
void note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

// Records every hook it receives as "<tag>.<Hook>".
class Recorder : public Component {
  public:
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { note(tag + ".Awake"); }
    void Start() override { note(tag + ".Start"); }
    void Update() override { note(tag + ".Update"); }
    void LateUpdate() override { note(tag + ".Late"); }
    void OnDestroy() override { note(tag + ".Destroy"); }
};

// On Awake, reads the other object's field: it must see the scene fully built.
class Reader : public Component {
  public:
    // Stays -1 when Awake has not run or found no "Writer"; 0 means the object was found without
    // its Recorder, 1 means both were there.
    int seen = -1;
    void Awake() override {
        if (auto* o = eng::findObject("Writer")) seen = o->getComponent<Recorder>() ? 1 : 0;
    }
};

// On Start, creates the next link of a chain of spawners (as the race manager's start step
// creates the bike and the field), `links` long; on Update, creates a plain recorder.
class Spawner : public Component {
  public:
    Spawner(std::string t, int l, bool spawnOnUpdate = false)
        : tag(std::move(t)), links(l), onUpdate(spawnOnUpdate) {}
    std::string tag;
    // Counts this spawner too: a value of 3 with tag "m" gives the chain m, m+, m++, and the last
    // one, holding 1, creates nothing.
    int links;
    bool onUpdate;
    void Awake() override { note(tag + ".Awake"); }
    void Start() override {
        note(tag + ".Start");
        if (links > 1)
            eng::createObject(tag + "+").addComponent<Spawner>(tag + "+", links - 1, onUpdate);
    }
    void Update() override {
        note(tag + ".Update");
        if (!onUpdate) return;
        // Cleared before the object is made, so each spawner creates "Late" once, however many
        // frames it goes on updating.
        onUpdate = false;
        eng::createObject("Late").addComponent<Recorder>("late");
    }
};

// Base for the tests that check the order of hooks. Members are destroyed in reverse order, so the
// engine goes before the events vector its components write to.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events = &events;
        // The registry is reached through static calls, the tests reuse names such as "S" and
        // "Race", and some builders capture a test's locals by reference. Each test therefore
        // starts with no scene registered.
        eng::Scenes::clearRegistry();
    }
    // Runs before the engine member is destroyed, so hooks called while the engine goes down are
    // not recorded and the pointer never outlives the vector.
    void TearDown() override { g_events = nullptr; }
    // Position of the first matching event, or -1 when there is none. A later repeat is never
    // seen, which is why tests that look at a particular frame clear the events first.
    int indexOf(const std::string& e) const {
        auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : static_cast<int>(it - events.begin());
    }
    std::vector<std::string> events;
    eng::Engine engine;
};

TEST_F(EngineTest, EveryAwakeOfASceneRunsBeforeAnyStartAndStartBeforeFirstUpdate) {
    eng::Scenes::registerScene("Race", [] {
        eng::createObject("A").addComponent<Recorder>("a");
        eng::createObject("B").addComponent<Recorder>("b");
    });
    engine.loadNow("Race");
    engine.step();
    // Checked first because a missing event has index -1, which would pass the "b.Awake before
    // a.Start" comparison below.
    ASSERT_GE(indexOf("b.Awake"), 0);
    EXPECT_LT(indexOf("a.Awake"), indexOf("a.Start"));
    EXPECT_LT(indexOf("b.Awake"), indexOf("a.Start"));
    EXPECT_LT(indexOf("b.Start"), indexOf("a.Update"));
    EXPECT_LT(indexOf("a.Update"), indexOf("b.Update"));  // creation order
    EXPECT_LT(indexOf("b.Update"), indexOf("a.Late"));    // late steps after all updates
}

TEST_F(EngineTest, AwakeSeesTheWholeSceneAndAddedScenesWakeBeforeStart) {
    Reader* reader = nullptr;
    eng::Scenes::registerScene("Theme",
                               [] { eng::createObject("Theme").addComponent<Recorder>("theme"); });
    eng::Scenes::registerScene("Race", [&] {
        // The reader is created before the writer on purpose: had Awake run as each component was
        // added, "Writer" would not exist yet and seen would stay -1.
        reader = &eng::createObject("ReaderObj").addComponent<Reader>();
        eng::createObject("Writer").addComponent<Recorder>("w");
        // An added scene builds at once: its Awake precedes every Start.
        eng::createObject("Loader").addComponent<Recorder>("loader");
    });
    engine.loadNow("Race");
    // Added after Race is built but before the first step, when Race's objects are awake and not
    // yet started. That is the gap in which theme.Awake has to fall.
    eng::Scenes::add("Theme");
    engine.step();
    EXPECT_EQ(reader->seen, 1);
    EXPECT_LT(indexOf("theme.Awake"), indexOf("w.Start"));
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsTurnFalse) {
    eng::Scenes::registerScene("S", [] {
        auto& parent = eng::createObject("Parent");
        parent.addComponent<Recorder>("p");
        eng::createObject("Child", &parent).addComponent<Recorder>("c");
    });
    engine.loadNow("S");
    engine.step();
    GameObject* parent = eng::findObject("Parent");
    eng::Ref<GameObject> childRef(eng::findObject("Child"));
    ASSERT_TRUE(parent && childRef);
    // Only the parent is destroyed by name; the child goes with it, as childRef and c.Destroy show
    // after the step.
    parent->destroy();
    EXPECT_TRUE(childRef);  // still there until the frame ends
    // The first frame already recorded p.Update, so the list is emptied to let the check below
    // speak for the frame after destroy() alone.
    events.clear();
    engine.step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(indexOf("p.Update"), -1);  // pending objects get no more steps
    EXPECT_GE(indexOf("c.Destroy"), 0);
    EXPECT_EQ(eng::findObject("Parent"), nullptr);
}

TEST_F(EngineTest, SceneLoadTakesEffectAtFrameEndAndKeepsSurvivors) {
    eng::Scenes::registerScene("One", [] {
        eng::createObject("Keep").addComponent<Recorder>("keep");
        eng::findObject("Keep")->dontDestroyOnLoad();
        eng::createObject("Drop").addComponent<Recorder>("drop");
    });
    eng::Scenes::registerScene("Two",
                               [] { eng::createObject("New").addComponent<Recorder>("new"); });
    std::vector<std::string> loaded;
    // The callback gets the scene's name for both ways of loading, loadNow and the deferred load,
    // so the list ends as One, Two.
    eng::Scenes::onLoaded([&](const std::string& n) { loaded.push_back(n); });
    engine.loadNow("One");
    engine.step();
    eng::Scenes::load("Two");
    // load() has only asked for the change at this point. The old scene's objects must remain
    // usable until the step below finishes its frame.
    EXPECT_NE(eng::findObject("Drop"), nullptr);
    engine.step();
    EXPECT_EQ(eng::Scenes::current(), "Two");
    EXPECT_EQ(eng::findObject("Drop"), nullptr);
    EXPECT_NE(eng::findObject("Keep"), nullptr);
    EXPECT_NE(eng::findObject("New"), nullptr);
    // The survivor is carried over as it is: a second Awake would mean it had been rebuilt or
    // woken again along with the new scene.
    EXPECT_EQ(std::count(events.begin(), events.end(), "keep.Awake"), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
}

TEST_F(EngineTest, UnknownSceneLoadsEmptyAndSaysSo) {
    // Must be in place before the load, since the message is written during loadNow.
    eng::ScopedLogCapture capture;
    engine.loadNow("Nowhere");
    EXPECT_TRUE(capture.contains("Scene 'Nowhere' is not built yet"));
    EXPECT_TRUE(engine.world().roots().empty());
}

TEST_F(EngineTest, InactiveObjectsWakeWhenActivatedAndGetNoUpdates) {
    eng::Scenes::registerScene("S", [] {
        auto& hidden = eng::createObject("Hidden");
        hidden.addComponent<Recorder>("h");
        // Hidden while the scene is still being built, so the component is not woken with the rest
        // of the scene, and a whole frame passes without its Awake.
        hidden.setActive(false);
    });
    engine.loadNow("S");
    engine.step();
    EXPECT_EQ(indexOf("h.Awake"), -1);
    GameObject* hidden = nullptr;
    for (auto& r : engine.world().roots())
        if (r->name == "Hidden") hidden = r.get();
    ASSERT_NE(hidden, nullptr);
    hidden->setActive(true);
    // No step has run since setActive(true), so Awake has to come from within that call; Update
    // then follows in the next frame.
    EXPECT_GE(indexOf("h.Awake"), 0);
    engine.step();
    EXPECT_GE(indexOf("h.Update"), 0);
}

// A component woken and then hidden before its first start, and how it comes back.
struct ReturnCase {
    const char* name;
    bool hideParent;  // else the component's own object is hidden
    // Brings it back: 0 shows the hidden object again, 1 moves its object under a shown root.
    int way;
};
using case_names::caseName;
using case_names::PrintTo;

class HiddenBeforeStartTest : public EngineTest,
                              public ::testing::WithParamInterface<ReturnCase> {};

// The rider is awake but unstarted when it is hidden, so its start has to wait through several
// frames without being lost or run early. Coming back must give it Start and Update in the very
// next frame.
TEST_P(HiddenBeforeStartTest, StartsInTheFrameAfterItIsShownAgainAndNotBefore) {
    const ReturnCase& c = GetParam();
    eng::Scenes::registerScene("S", [] {
        auto& holder = eng::createObject("Holder");
        eng::createObject("Rider", &holder).addComponent<Recorder>("r");
        eng::createObject("Shown");
    });
    engine.loadNow("S");
    GameObject* holder = engine.world().find("Holder");
    GameObject* shown = engine.world().find("Shown");
    ASSERT_TRUE(holder && shown);
    GameObject* rider = holder->find("Rider");
    ASSERT_NE(rider, nullptr);
    // Awake has run during loadNow, without a step. This fixes the state the test is about: woken,
    // and not yet started.
    ASSERT_GE(indexOf("r.Awake"), 0);
    GameObject* hidden = c.hideParent ? holder : rider;
    hidden->setActive(false);
    // Several frames rather than one, so that the waiting component has been passed over
    // repeatedly before it returns.
    engine.runFrames(3);
    EXPECT_EQ(indexOf("r.Start"), -1) << "hidden";
    // Other objects come and go meanwhile.
    eng::createObject("Passer").setActive(false);
    engine.step();
    EXPECT_EQ(indexOf("r.Start"), -1) << "still hidden";
    // Way 1 moves only the rider and leaves the holder hidden, so it suits cases that hide the
    // parent. A rider hidden by its own flag would stay inactive under any parent.
    if (c.way == 0)
        hidden->setActive(true);
    else
        rider->setParent(shown);
    engine.step();
    EXPECT_GE(indexOf("r.Start"), 0);
    EXPECT_GE(indexOf("r.Update"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engine, HiddenBeforeStartTest,
                         ::testing::Values(ReturnCase{"OwnObjectShownAgain", false, 0},
                                           ReturnCase{"ParentShownAgain", true, 0},
                                           ReturnCase{"MovedFromAHiddenParent", true, 1}),
                         case_names::ByCaseName{});

// Shows another object from its start step.
class Shower : public Component {
  public:
    // Has to be set before Start runs, as Start uses it without a null check. Not owned.
    GameObject* target = nullptr;
    void Start() override {
        note("s.Start");
        target->setActive(true);
    }
};

// A component long hidden before its start, shown by another component's start step: it
// starts in the same frame, in that pass when it comes later in creation order, else in the
// next pass, and every other waiting component keeps its place.
struct ShownByAStartCase {
    const char* name;
    // Decides whether the shower stands before or after the hidden object in creation order, and
    // so whether the hidden one is still ahead in the running start pass when it is shown.
    bool showerCreatedFirst;
    std::vector<std::string> want;
};

class ShownByAStartTest : public EngineTest,
                          public ::testing::WithParamInterface<ShownByAStartCase> {};

TEST_P(ShownByAStartTest, StartsInTheSameFrameInCreationOrder) {
    const ShownByAStartCase& c = GetParam();
    Shower* shower = nullptr;
    if (c.showerCreatedFirst) {
        shower = &eng::createObject("Shower").addComponent<Shower>();
        shower->enabled = false;  // waits, unstarted, until the hidden one has been passed over
    }
    auto& hidden = eng::createObject("Hidden");
    hidden.addComponent<Recorder>("h");
    hidden.setActive(false);
    engine.runFrames(3);
    // In the other order the shower is made only now, after the hidden object has waited three
    // frames, so it needs no disabling to keep its Start from running early.
    if (!shower) shower = &eng::createObject("Shower").addComponent<Shower>();
    // Set before the step below, in which the shower's Start reads it.
    shower->target = &hidden;
    eng::createObject("Other").addComponent<Recorder>("o");
    shower->enabled = true;
    events.clear();
    engine.step();
    std::vector<std::string> starts;
    // Only the start events are kept, in the order they came; Awake, Update and late events would
    // hide the order being compared.
    for (const auto& e : events)
        if (e.find(".Start") != std::string::npos) starts.push_back(e);
    EXPECT_EQ(starts, c.want);
    // Holds even where the hidden one starts in an extra pass: all start passes of a frame end
    // before its first update.
    EXPECT_LT(indexOf("h.Start"), indexOf("o.Update"));
}

// With the order Hidden, Shower, Other, the pass is already beyond Hidden when s.Start shows it,
// so o.Start ends that pass and h.Start opens the next. With Shower first, Hidden is still ahead
// and starts in the same pass, before Other.
INSTANTIATE_TEST_SUITE_P(
    Engine, ShownByAStartTest,
    ::testing::Values(
        ShownByAStartCase{"HiddenOneCreatedFirst", false, {"s.Start", "o.Start", "h.Start"}},
        ShownByAStartCase{"ShowerCreatedFirst", true, {"s.Start", "h.Start", "o.Start"}}),
    case_names::ByCaseName{});

TEST_F(EngineTest, ObjectsCreatedByAStartStepWakeStartAndUpdateInTheSameFrame) {
    eng::Scenes::registerScene("Race", [] {
        eng::createObject("Manager").addComponent<Spawner>("m", 3);
        eng::createObject("Other").addComponent<Recorder>("o");
    });
    engine.loadNow("Race");
    engine.step();
    // m's start step creates (and wakes) m+, whose start step creates m++. The pass that was
    // under way ends first (o); then each link starts, all before the frame's first update,
    // and every link updates in frame 1.
    const std::vector<std::string> want{"m.Start",   "m+.Awake",  "o.Start",  "m+.Start",
                                        "m++.Awake", "m++.Start", "m.Update", "o.Update",
                                        "m+.Update", "m++.Update"};
    // Leaves out the late steps and the two Awakes that ran during loadNow. The Awakes of m+ and
    // m++ stay, because where they fall between the starts is part of what is checked.
    std::vector<std::string> frameSteps;
    for (const auto& e : events)
        if (e.find(".Late") == std::string::npos && e != "m.Awake" && e != "o.Awake")
            frameSteps.push_back(e);
    EXPECT_EQ(frameSteps, want);
}

// Components with one frame step of the two, or a step from a class between them and the
// base: each gets every step its class has, every frame, in creation order.
class UpdateOnly : public Component {
  public:
    explicit UpdateOnly(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Update() override { note(tag + ".Update"); }
};
class LateOnly : public Component {
  public:
    explicit LateOnly(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void LateUpdate() override { note(tag + ".Late"); }
};
// Overrides nothing itself, so its Update is found only if the engine sees a step inherited from a
// class in between.
class InheritsUpdate : public UpdateOnly {
  public:
    using UpdateOnly::UpdateOnly;
};
// Has no step of its own, then, from its third frame on, makes a late-stepping one.
class LateMaker : public Component {
  public:
    int frames = 0;
    void LateUpdate() override {
        // Testing for equality makes one "made" object in the third frame and no more. It is
        // created inside a late step, when that frame's updates are already over.
        if (++frames == 3) eng::createObject("Made").addComponent<LateOnly>("made");
    }
};

struct OneStepCase {
    const char* name;
    // Called from the test body, not when the table is set up, because createObject needs the
    // fixture's engine to exist.
    std::function<void()> build;
    std::vector<std::string> wantEachFrame;
    // Does nothing unless a case sets it; used to change a component once the engine has already
    // run a frame with it.
    std::function<void()> afterFirstFrame = [] {};
};

class OneStepTest : public EngineTest, public ::testing::WithParamInterface<OneStepCase> {};

TEST_P(OneStepTest, EveryStepOfItsClassRunsEveryFrame) {
    GetParam().build();
    engine.step();
    GetParam().afterFirstFrame();
    // Frame 1 is left out, as it also holds the start steps and comes before afterFirstFrame. The
    // three frames that follow must each give the same list.
    for (int frame = 2; frame <= 4; ++frame) {
        // Emptied for every frame, so the comparison catches a step that is missing, doubled or
        // out of place in that frame.
        events.clear();
        engine.step();
        std::vector<std::string> steps;
        for (const auto& e : events)
            if (e.find(".Update") != std::string::npos || e.find(".Late") != std::string::npos)
                steps.push_back(e);
        EXPECT_EQ(steps, GetParam().wantEachFrame) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, OneStepTest,
    ::testing::Values(OneStepCase{"UpdateOnlyAndLateOnly",
                                  [] {
                                      // Created first, yet a.Late comes after b.Update and
                                      // c.Update: creation order holds within the update loop and
                                      // within the late loop, not across them.
                                      eng::createObject("A").addComponent<LateOnly>("a");
                                      eng::createObject("B").addComponent<UpdateOnly>("b");
                                      eng::createObject("C").addComponent<Recorder>("c");
                                  },
                                  {"b.Update", "c.Update", "a.Late", "c.Late"}},
                      OneStepCase{"StepFromAClassInBetween",
                                  [] {
                                      auto& o = eng::createObject("O");
                                      o.addComponent<InheritsUpdate>("i");
                                      o.addComponent<LateOnly>("l");
                                  },
                                  {"i.Update", "l.Late"}},
                      OneStepCase{
                          "SwitchedOnAfterTheFirstFrame",
                          [] {
                              // Disabled through the whole first frame, so the engine first meets
                              // it switched off. Once enabled it must take its place by creation
                              // order, l.Late before r.Late.
                              eng::createObject("L").addComponent<LateOnly>("l").enabled = false;
                              eng::createObject("R").addComponent<Recorder>("r");
                          },
                          {"r.Update", "l.Late", "r.Late"},
                          [] { eng::findObject("L")->getComponent<LateOnly>()->enabled = true; }}),
    case_names::ByCaseName{});

TEST_F(EngineTest, AComponentMadeByAStepAfterOthersLeftTheLoopsGetsItsSteps) {
    eng::createObject("First").addComponent<UpdateOnly>("u");
    eng::createObject("Maker").addComponent<LateMaker>();
    eng::createObject("Last").addComponent<LateOnly>("z");
    engine.runFrames(3);  // the maker's late step makes "made" in frame 3
    events.clear();
    engine.step();
    // The maker's own late step records nothing, so it does not show here. The object it made
    // comes last, as it was created last.
    const std::vector<std::string> want{"u.Update", "z.Late", "made.Late"};
    std::vector<std::string> steps;
    for (const auto& e : events)
        if (e.find(".Update") != std::string::npos || e.find(".Late") != std::string::npos)
            steps.push_back(e);
    EXPECT_EQ(steps, want);
}

TEST_F(EngineTest, ObjectsCreatedByAnUpdateStartInTheNextFrameBeforeItsUpdates) {
    eng::Scenes::registerScene("S",
                               [] { eng::createObject("U").addComponent<Spawner>("u", 1, true); });
    engine.loadNow("S");
    engine.step();
    // Awake runs as the object is created, in the middle of frame 1, but the start passes of that
    // frame are already over, so Start waits for frame 2.
    EXPECT_GE(indexOf("late.Awake"), 0);
    EXPECT_EQ(indexOf("late.Start"), -1);
    // Without this, indexOf("u.Update") would find the one from frame 1, which came before the new
    // object even existed.
    events.clear();
    engine.step();
    EXPECT_LT(indexOf("late.Start"), indexOf("u.Update"));
}

TEST_F(EngineTest, AStartChainThatNeverEndsIsCutAfterTheBoundAndGoesOnNextFrame) {
    eng::ScopedLogCapture log;
    // Each pass starts one link, whose Start creates the next, so the number of starts equals the
    // number of passes. The chain of 1000 has to be longer than two bounds for the last check to
    // hold.
    constexpr int bound = eng::World::MAX_START_PASSES;
    eng::Scenes::registerScene("S",
                               [] { eng::createObject("E").addComponent<Spawner>("e", 1000); });
    engine.loadNow("S");
    engine.step();
    auto startsSoFar = [&] {
        // Compares the last six characters with ".Start", whatever the number of plus signs in the
        // tag. The size test comes first because size() - 6 would wrap around for a shorter
        // string.
        return std::count_if(events.begin(), events.end(), [](const std::string& e) {
            return e.size() > 6 && e.compare(e.size() - 6, 6, ".Start") == 0;
        });
    };
    EXPECT_EQ(startsSoFar(), bound);
    EXPECT_TRUE(log.contains("start steps still wake new components after " +
                             std::to_string(bound) + " passes"));
    EXPECT_GE(indexOf("e.Update"), 0) << "the frame goes on after the cut";
    engine.step();
    // The link left waiting by the cut starts in the next frame, and the passes are counted
    // afresh, which gives a second full bound of starts.
    EXPECT_EQ(startsSoFar(), 2 * bound);
}

TEST_F(EngineTest, TemplatesBuildFreshTreesAtAPlaceUnderAParent) {
    // The builder receives a new root on each instantiate and adds to it, so two instances share
    // no objects.
    eng::Template tpl("Bike", [](GameObject& root) {
        root.addComponent<Recorder>("bike");
        eng::createObject("Wheel", &root).transform.localPosition = {0, 0, 1};
    });
    auto& parent = eng::createObject("Opponents");
    parent.transform.localPosition = {10, 0, 0};
    // The position is a world one: under a parent at x = 10 the root still ends at x = 1. The
    // quaternion, w first, is the identity, so the wheel's world z is 3 + 1 = 4.
    GameObject& a = tpl.instantiate({1, 2, 3}, eng::Quat(1, 0, 0, 0), &parent);
    GameObject& b = tpl.instantiate({5, 0, 0});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.parent(), &parent);
    EXPECT_NEAR(a.transform.position().x, 1, 1e-5);  // world placement kept under the parent
    EXPECT_NEAR(a.find("Wheel")->transform.position().z, 4, 1e-5);
    // One Awake for each instance although no step has run: instantiate returns objects that are
    // already awake.
    EXPECT_EQ(std::count(events.begin(), events.end(), "bike.Awake"), 2);
}

TEST(TransformTest, ParentingKeepsOrDropsWorldPlacement) {
    eng::Engine engine;
    auto& p = eng::createObject("P");
    p.transform.localPosition = {0, 0, 10};
    p.transform.localScale = {2, 2, 2};
    p.transform.setLocalEulerAngles({0, 90, 0});
    auto& c = eng::createObject("C");
    c.transform.localPosition = {1, 0, 0};
    // With true the child keeps its world placement: it stays at (1,0,0) with world scale 1,
    // although the parent is turned, moved and twice as large.
    c.setParent(&p, true);
    EXPECT_NEAR(glm::distance(c.transform.position(), eng::Vec3(1, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(c.transform.lossyScale().x, 1, 1e-5);
    // With false the local values are taken over unchanged, so they are set again below before the
    // child goes back under the parent.
    c.setParent(nullptr, false);
    c.transform.localPosition = {1, 0, 0};
    c.transform.localScale = {1, 1, 1};
    c.setParent(&p, false);
    // Local (1,0,0) turned 90° about y and doubled: (0,0,-2) from the parent.
    EXPECT_NEAR(glm::distance(c.transform.position(), eng::Vec3(0, 0, 8)), 0, 1e-4);
}

// A change anywhere up the chain, made straight to the public fields between two reads of
// the world placement, shows in the second read, to the bit of a fresh product.
struct ChainChangeCase {
    const char* name;
    std::function<void(GameObject& root, GameObject& mid, GameObject& leaf, GameObject& other)>
        change;
};
using case_names::caseName;
using case_names::PrintTo;

class ChainChangeTest : public ::testing::TestWithParam<ChainChangeCase> {
  protected:
    eng::Engine engine;
    // The world matrix made afresh from every local matrix up the chain.
    static eng::Mat4 fresh(const GameObject& o) {
        // Climbs by recursion, each parent's matrix standing to the left of its child's, and ends
        // at the object without a parent. It uses only local matrices, so no kept world matrix can
        // influence the expected value.
        const eng::Mat4 local = o.transform.localMatrix();
        return o.parent() ? fresh(*o.parent()) * local : local;
    }
};

TEST_P(ChainChangeTest, TheNextWorldPlacementFollowsIt) {
    auto& root = eng::createObject("Root");
    auto& mid = eng::createObject("Mid", &root);
    auto& leaf = eng::createObject("Leaf", &mid);
    auto& other = eng::createObject("Other");
    root.transform.localPosition = {1, 2, 3};
    mid.transform.localScale = {2, 1, 1};
    leaf.transform.localPosition = {0.5f, 0, 4};
    other.transform.localPosition = {-7, 0, 0};
    other.transform.setLocalEulerAngles({0, 30, 0});
    // This read and the next come before the change, so anything kept from them describes the old
    // chain and would give the test away if it were used again.
    const eng::Vec3 before = leaf.transform.position();
    (void)leaf.transform.worldMatrix();
    GetParam().change(root, mid, leaf, other);
    const eng::Mat4 want = fresh(leaf);
    // Compares bits, not numbers: 0.0f and -0.0f are equal under == but differ here, and a result
    // that is merely close fails.
    EXPECT_EQ(std::memcmp(&want, &leaf.transform.worldMatrix()[0][0], sizeof want), 0);
    const eng::Vec3 at = leaf.transform.position();
    // The parent's matrix is applied to the local position as a point (w = 1), so translation
    // counts. An object without a parent has its local position as its world position.
    const eng::Vec3 wantAt =
        leaf.parent()
            ? eng::Vec3(fresh(*leaf.parent()) * eng::Vec4(leaf.transform.localPosition, 1))
            : leaf.transform.localPosition;
    EXPECT_EQ(std::memcmp(&at, &wantAt, sizeof at), 0);
    // Makes sure the case really moves the leaf; otherwise an outdated placement would pass
    // unnoticed.
    EXPECT_NE(at, before);
    // And setting it back goes through the fresh inverse, where there is one.
    if (glm::determinant(fresh(*leaf.parent())) == 0) return;
    // Reached only when the parent's matrix has an inverse; a scale of zero on the middle object
    // returns above. Going through the inverse rounds, hence a tolerance here instead of equal
    // bits.
    leaf.transform.setPosition(before);
    EXPECT_NEAR(glm::distance(leaf.transform.position(), before), 0, 1e-4);
}

// The leaf begins at (1 + 2 * 0.5, 2, 3 + 4) = (2, 2, 7). Moving the root by 10 gives z = 17,
// scaling the middle by 3 gives x = 2.5, and moving the leaf to x = -2 gives x = 1 - 4 = -3.
INSTANTIATE_TEST_SUITE_P(
    Transform, ChainChangeTest,
    ::testing::Values(
        ChainChangeCase{"RootMoved", [](GameObject& r, GameObject&, GameObject&,
                                        GameObject&) { r.transform.localPosition.z += 10; }},
        ChainChangeCase{"MiddleScaled", [](GameObject&, GameObject& m, GameObject&,
                                           GameObject&) { m.transform.localScale.x = 3; }},
        ChainChangeCase{"MiddleTurned",
                        [](GameObject&, GameObject& m, GameObject&, GameObject&) {
                            m.transform.rotate({0, 1, 0}, 45);
                        }},
        ChainChangeCase{"LeafMoved", [](GameObject&, GameObject&, GameObject& l,
                                        GameObject&) { l.transform.localPosition.x = -2; }},
        ChainChangeCase{"MiddleMovedUnderAnother", [](GameObject&, GameObject& m, GameObject&,
                                                      GameObject& o) { m.setParent(&o, false); }},
        ChainChangeCase{"RootBecameAChild", [](GameObject& r, GameObject&, GameObject&,
                                               GameObject& o) { r.setParent(&o, false); }},
        ChainChangeCase{"ZeroScaleTurnedNegative",
                        [](GameObject&, GameObject& m, GameObject& l, GameObject&) {
                            // Equal as numbers, not as bits: the matrix keeps the sign.
                            m.transform.localScale.x = 0.0f;
                            (void)l.transform.worldMatrix();
                            m.transform.localScale.x = -0.0f;
                            l.transform.localPosition.z = 5;
                        }}),
    case_names::ByCaseName{});

// A change of an active flag or a parent anywhere up the chain, after the chain's answers
// were asked for (and kept), shows in the next answer of every object below it.
struct ActiveChangeCase {
    const char* name;
    // Gets the root and middle of a shown chain and a separate hidden root. The leaf is not passed
    // in; cases that need its answer look it up below the middle object.
    std::function<void(GameObject& root, GameObject& mid, GameObject& hiddenRoot)> change;
    bool midActive;
    bool leafActive;
};
using case_names::caseName;
using case_names::PrintTo;

class ActiveChangeTest : public ::testing::TestWithParam<ActiveChangeCase> {
  protected:
    eng::Engine engine;
};

TEST_P(ActiveChangeTest, TheNextAnswerFollowsIt) {
    const ActiveChangeCase& c = GetParam();
    auto& root = eng::createObject("Root");
    auto& mid = eng::createObject("Mid", &root);
    auto& leaf = eng::createObject("Leaf", &mid);
    auto& hiddenRoot = eng::createObject("HiddenRoot");
    hiddenRoot.setActive(false);
    // These three checks also ask for every answer once before the change, so an answer kept from
    // here must not survive it.
    ASSERT_TRUE(leaf.activeInHierarchy());
    ASSERT_TRUE(mid.activeInHierarchy());
    ASSERT_FALSE(hiddenRoot.activeInHierarchy());
    c.change(root, mid, hiddenRoot);
    EXPECT_EQ(mid.activeInHierarchy(), c.midActive);
    EXPECT_EQ(leaf.activeInHierarchy(), c.leafActive);
    // Asked again with nothing changed, the kept answer is the same.
    EXPECT_EQ(leaf.activeInHierarchy(), c.leafActive);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, ActiveChangeTest,
    ::testing::Values(
        ActiveChangeCase{"RootHidden",
                         [](GameObject& r, GameObject&, GameObject&) { r.setActive(false); }, false,
                         false},
        ActiveChangeCase{"RootHiddenAndShownAgain",
                         [](GameObject& r, GameObject& m, GameObject&) {
                             // The leaf is asked between the two changes, so that the answer kept
                             // last is "inactive" and showing the root has to overturn it.
                             r.setActive(false);
                             (void)m.find("Leaf")->activeInHierarchy();
                             r.setActive(true);
                         },
                         true, true},
        ActiveChangeCase{"MiddleHidden",
                         [](GameObject&, GameObject& m, GameObject&) { m.setActive(false); }, false,
                         false},
        ActiveChangeCase{"MiddleMovedUnderAHiddenRoot",
                         [](GameObject&, GameObject& m, GameObject& h) { m.setParent(&h); }, false,
                         false},
        ActiveChangeCase{"HiddenRootShownAfterTheMiddleMovedUnderIt",
                         [](GameObject&, GameObject& m, GameObject& h) {
                             // Moving under the hidden root makes the leaf inactive, and the
                             // question after it lets that answer be kept. Showing the new root
                             // must then reach two levels down.
                             m.setParent(&h);
                             (void)m.find("Leaf")->activeInHierarchy();
                             h.setActive(true);
                         },
                         true, true},
        ActiveChangeCase{"RootMovedUnderAHiddenRoot",
                         [](GameObject& r, GameObject&, GameObject& h) { r.setParent(&h); }, false,
                         false},
        ActiveChangeCase{"MiddleMovedOutOfAHiddenRootToTheTop",
                         [](GameObject& r, GameObject& m, GameObject&) {
                             // The old root stays hidden to the end. The middle object becomes
                             // active only because it no longer hangs below it.
                             r.setActive(false);
                             (void)m.find("Leaf")->activeInHierarchy();
                             m.setParent(nullptr);
                         },
                         true, true},
        ActiveChangeCase{"AnotherObjectHidden",
                         [](GameObject&, GameObject&, GameObject& h) {
                             // Changes an object outside the chain. Whatever the engine discards
                             // because of it, the chain's answers must come out the same.
                             eng::createObject("Elsewhere", &h).setActive(false);
                         },
                         true, true}),
    case_names::ByCaseName{});

TEST(ActiveChange, AnObjectCreatedUnderAHiddenParentIsInactiveAtOnce) {
    eng::Engine engine;
    auto& hidden = eng::createObject("Hidden");
    hidden.setActive(false);
    // Asks for the parent's answer before the child exists, so the child must take it into account
    // from its first question on.
    ASSERT_FALSE(hidden.activeInHierarchy());
    auto& child = eng::createObject("Child", &hidden);
    // The two answers differ on purpose: the child is inactive through its parent, while its own
    // flag is still on.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST(TransformTest, EulerAnglesRoundTripInDegrees) {
    const eng::Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {350, 45, 5}, {0, 0, 270}};
    for (const auto& e : cases) {
        const eng::Vec3 back = eng::eulerFromQuat(eng::quatFromEuler(e));
        const eng::Quat q1 = eng::quatFromEuler(e), q2 = eng::quatFromEuler(back);
        // The rotations are compared, not the angles, because different angle triples can describe
        // the same turn. A quaternion and its negative are also the same rotation, so the absolute
        // value of the dot product has to be 1.
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    // Angles come back without a minus sign here: -60 degrees is returned as 360 - 60 = 300.
    EXPECT_NEAR(eng::eulerFromQuat(eng::quatFromEuler({0, 0, -60})).z, 300, 1e-3);
}

TEST(FrameTest, SameSeedAndFrameTimeRepeatExactly) {
    auto run = [] {
        // Each run has its own engine, made with the same seed and frame time, so nothing from the
        // first run may carry over into the second.
        eng::Engine engine(eng::EngineConfig{42, 1.0f / 60, true});
        float x = 0;
        class Drift : public Component {
          public:
            // Points at the local x of the current run, which lives through all its frames; the
            // component does not own it.
            float* out;
            explicit Drift(float* o) : out(o) {}
            void Update() override {
                *out += eng::Random::range(0.0f, 1.0f) * eng::Time::deltaTime;
            }
        };
        engine.world().create("D").addComponent<Drift>(&x);
        engine.runFrames(300);
        return x;
    };
    // Plain equality on floats is intended: 300 additions of random value times frame time must
    // round the same way in both runs.
    EXPECT_EQ(run(), run());
}

}  // namespace

// A run resumed from another's seed and draw count goes on with the very same numbers.
TEST(RandomTest, RestoringTheSeedAndDrawsGoesOnWhereTheOtherRunStood) {
    eng::Random::seed(99);
    // These 37 calls and the value() after them make the 38 draws expected below; each call counts
    // as one draw, whichever function makes it.
    for (int i = 0; i < 37; ++i) eng::Random::range(0, 1000);
    eng::Random::value();
    const auto draws = eng::Random::draws();
    std::vector<int> next;
    // Taken after the draw count was read, so these are the numbers that must follow draw 38. The
    // wide range makes a chance match very unlikely.
    for (int i = 0; i < 5; ++i) next.push_back(eng::Random::range(0, 1 << 30));

    // Moves the generator to another seed and position, so the restore cannot pass merely because
    // the old state was still there.
    eng::Random::seed(1);
    eng::Random::value();
    eng::Random::restore(99, draws);
    EXPECT_EQ(eng::Random::draws(), 38u);
    for (int v : next) EXPECT_EQ(eng::Random::range(0, 1 << 30), v);
    // The generator is shared by the whole program through static calls, so it is put back to its
    // default seed for whatever test runs next.
    eng::Random::seed(eng::Random::DEFAULT_SEED);
}
