// Engine cost per frame with 1,000 objects, each with a component doing typical work,
// plus colliders, routines and tweens in flight.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

class Mover : public eng::Component {
  public:
    float speed = 1;
    void Update() override {
        transform().localPosition.z -= speed * eng::Time::deltaTime * 60;
        if (transform().localPosition.z < -50) transform().localPosition.z += 1000;
    }
    void LateUpdate() override { lateTicks += 1; }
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
        o.transform.localPosition = {static_cast<float>(i % 4) * 10 - 15, 0, static_cast<float>(i)};
        auto& m = o.addComponent<Mover>();
        m.speed = 0.5f + static_cast<float>(i % 7) * 0.1f;
        auto& c = o.addComponent<eng::BoxCollider>();
        c.size = {2, 2, 4};
        c.isTrigger = i % 10 == 0;
        if (i % 4 == 0) m.startRoutine("pulse", m.pulse());
    }
    engine.step();
    for (auto _ : state) {
        // Keep about a tenth of the objects tweening at any time.
        if (eng::Time::frameCount % 30 == 0) {
            for (int i = 0; i < count; i += 10) {
                auto* o = engine.world().roots()[static_cast<size_t>(i)].get();
                eng::Tweens::scale(*o, {1.2f, 1.2f, 1.2f}, 0.5f).setEase(eng::Ease::OutBack);
            }
        }
        engine.step();
    }
    state.counters["objects"] = count;
    state.counters["tweens"] = eng::Tweens::countAll();
    state.counters["routines"] = engine.world().routineCount();
}
BENCHMARK(BM_EngineFrame1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
