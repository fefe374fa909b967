// Engine cost per frame with 1,000 objects, each with a component doing typical work,
// plus colliders, routines and tweens in flight.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

// Moves its object along -z each frame and counts late updates, so every object costs one Update
// and one LateUpdate call. Objects that also start pulse() add a waiting routine on top.
class Mover : public eng::Component {
  public:
    float speed = 1;
    void Update() override {
        // Scaled so that speed is in units per frame at 60 frames a second: with a deltaTime of
        // 1/60 and a speed of 0.5, z falls by 0.5.
        transform().localPosition.z -= speed * eng::Time::deltaTime * 60;
        // Wraps instead of running off: -50.4 becomes 949.6, so the objects stay spread over the
        // same stretch however many frames are timed.
        if (transform().localPosition.z < -50) transform().localPosition.z += 1000;
    }
    void LateUpdate() override { lateTicks += 1; }
    // The loop has no exit, so a started routine stays in flight through all the timed frames,
    // waking about four times per second of game time.
    eng::Routine pulse() {
        for (;;) {
            co_await eng::WaitSeconds{0.25f};
            ++pulses;
        }
    }
    int lateTicks = 0;
    int pulses = 0;
};

void BM_EngineFrame1000Objects(benchmark::State& state) {
    eng::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& o = engine.world().create("Obj" + std::to_string(i));
        // Four columns at x -15, -5, 5 and 15, one unit apart in z: object 6 stands at x = 2 * 10
        // - 15 = 5, z = 6.
        o.transform.localPosition = {static_cast<float>(i % 4) * 10 - 15, 0, static_cast<float>(i)};
        auto& m = o.addComponent<Mover>();
        // Seven speeds from 0.5 to 1.1, so neighbours drift past each other instead of moving as
        // one block.
        m.speed = 0.5f + static_cast<float>(i % 7) * 0.1f;
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 4};
        c.isTrigger = i % 10 == 0;
        // With 1,000 objects this starts 250 routines, next to 100 trigger colliders.
        if (i % 4 == 0) m.startRoutine("pulse", m.pulse());
    }
    // The first frame runs outside the timed loop, so any one-off work it does is not measured.
    engine.step();
    for (auto _ : state) {
        // Keep about a tenth of the objects tweening at any time.
        if (eng::Time::frameCount % 30 == 0) {
            for (int i = 0; i < count; i += 10) {
                // Indexing the roots works because each object was made without a parent, in
                // order, and none is destroyed during the run.
                auto* o = engine.world().roots()[static_cast<size_t>(i)].get();
                eng::Tweens::scale(*o, {1.2f, 1.2f, 1.2f}, 0.5f).setEase(eng::Ease::OutBack);
            }
        }
        engine.step();
    }
    state.counters["objects"] = count;
    // Read once after the loop, so this is the number in flight at the end, not an average.
    state.counters["tweens"] = eng::Tweens::countAll();
    state.counters["routines"] = engine.world().routineCount();
}
BENCHMARK(BM_EngineFrame1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A rival's look-ahead ray among a race's colliders: road blocks holding unrotated pick-ups
// and hurdles two levels down, and bikes whose leaning body carries the collider.
void BM_RaycastAmongColliders(benchmark::State& state) {
    eng::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& block = engine.world().create("Block" + std::to_string(i));
        block.transform.localPosition = {0, 0, static_cast<float>(i) * 40};
        auto& row = engine.world().create("Row", &block);
        // The row's scale carries down to the item: a local x of -4 lands at -6 and the unit box
        // becomes 1.5 wide.
        row.transform.localScale = {1.5f, 1, 1};
        auto& item = engine.world().create("Item", &row);
        item.transform.localPosition = {static_cast<float>(i % 5) * 2 - 4, 0.5f, 10};
        item.addComponent<eng::BoxCollider>().size = {1, 1, 1};
        // Only every third block gets a bike, so 30 blocks give 30 items and 10 bikes, 40
        // colliders.
        if (i % 3 != 0) continue;
        auto& bike = engine.world().create("Bike" + std::to_string(i));
        bike.transform.localPosition = {static_cast<float>(i % 4) - 2, 0,
                                        static_cast<float>(i) * 40 + 20};
        auto& body = engine.world().create("Body", &bike);
        // The lean leaves this box off the world axes, unlike the items' boxes, so the rays meet
        // both kinds.
        body.transform.setLocalEulerAngles({0, 0, 12});
        body.addComponent<eng::BoxCollider>().size = {1, 1.5f, 2.5f};
    }
    engine.step();
    int hits = 0;
    for (auto _ : state) {
        for (int lane = 0; lane < 5; ++lane) {
            // Five parallel rays at x -4, -2, 0, 2 and 4. A length of 2000 passes the last block,
            // at 29 * 40 = 1160.
            const eng::Vec3 from(static_cast<float>(lane) * 2 - 4, 1, 0);
            if (eng::Physics::raycast(from, {0, 0, 1}, 2000.0f)) ++hits;
        }
    }
    // Using the total keeps the compiler from dropping the casts as dead code.
    benchmark::DoNotOptimize(hits);
    state.counters["colliders"] = eng::Physics::colliderCount();
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_RaycastAmongColliders)->Arg(30)->Unit(benchmark::kMicrosecond);

// The rivals' jump rays of one frame (eleven, one a lane) among a race's colliders: road
// blocks, each with a pick-up and a tagged rail, and the bikes. Every n-th block holds a hurdle
// instead of its pick-up (0: none, as on a level without hurdles).
void BM_JumpRaysAmongColliders(benchmark::State& state) {
    constexpr int BLOCKS = 30;
    constexpr int RIVALS = 11;
    eng::Engine engine;
    const int hurdleEvery = static_cast<int>(state.range(0));
    for (int i = 0; i < BLOCKS; ++i) {
        auto& block = engine.world().create("Block" + std::to_string(i));
        block.transform.localPosition = {0, 0, static_cast<float>(i) * 40};
        auto& rail = engine.world().create("Rail", &block);
        rail.tag = "Border";
        // Centred at z 20 and 40 long, a rail spans its whole block. At x 7 it lies outside the
        // rays' lanes, which end at x 4.
        rail.transform.localPosition = {7, 0.5f, 20};
        rail.addComponent<eng::BoxCollider>().size = {0.5f, 1, 40};
        auto& item = engine.world().create("Item", &block);
        // The test for a positive value comes first because a remainder by 0 is undefined. With 6,
        // blocks 0, 6, 12, 18 and 24 hold hurdles.
        const bool hurdle = hurdleEvery > 0 && i % hurdleEvery == 0;
        item.tag = hurdle ? "Hurdle" : "Coin";
        item.transform.localPosition = {static_cast<float>(i % 5) * 2 - 4, 0.5f, 10};
        // A hurdle is 8 wide and so crosses several lanes: in block 0, centred at x -4, it reaches
        // from -8 to 0.
        item.addComponent<eng::BoxCollider>().size = {hurdle ? 8.0f : 1.0f, 1, 1};
    }
    for (int i = 0; i < RIVALS; ++i) {
        auto& bike = engine.world().create("Bike" + std::to_string(i));
        bike.tag = "Opponent";
        bike.transform.localPosition = {static_cast<float>(i % 5) * 2 - 4, 0,
                                        static_cast<float>(i) * 97 + 5};
        bike.addComponent<eng::BoxCollider>().size = {1, 1.5f, 2.5f};
    }
    engine.step();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < RIVALS; ++i) {
            // Starts are 97 apart while blocks are 40 apart, so the rays begin at different depths
            // in a block: 0, 17, 34, 11 and so on.
            const eng::Vec3 from(static_cast<float>(i % 5) * 2 - 4, 1, static_cast<float>(i) * 97);
            if (eng::Physics::firstHitHasTag(from, {0, 0, 1}, 25.0f, "Hurdle")) ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    // 30 rails, 30 items and 11 bikes make 71 with either argument, so the two runs differ in
    // hurdles and not in collider count.
    state.counters["colliders"] = eng::Physics::colliderCount();
    state.SetItemsProcessed(state.iterations() * RIVALS);
}
BENCHMARK(BM_JumpRaysAmongColliders)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
