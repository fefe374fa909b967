// Windowed frame cost: the showcase and a scene of 200 meshes, drawn through the SDL backend
// at 1280x720 with the frame cap off. Needs a display or SDL_VIDEODRIVER=offscreen.
#ifdef THROTTLE_WINDOWED
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/library.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "scenes/showcase_scene.h"

namespace {

// Counts the three road blocks too, which leaves 197 vehicles; the sky comes on top.
constexpr int MESHES = 200;
constexpr int WARM_FRAMES = 30;

// Rolls the vehicles toward the camera, so every frame differs and is drawn.
class Rolling : public eng::Component {
  public:
    // The step is fixed per frame and ignores the frame time, so the picture changes by the same
    // amount however fast frames are drawn. Past -10 a vehicle goes to the back: -10.5 becomes
    // 239.5.
    void Update() override {
        auto& p = transform().localPosition;
        p.z -= 0.5f;
        if (p.z < -10) p.z += 250;
    }
};

// Bikes, cars and trucks in rows on three road blocks, under the theme's sky.
void buildCrowd() {
    // The engine's current scene receives these objects, so this runs as the builder registered
    // for "Crowd" and not on its own.
    eng::GameObject& cam = eng::createObject("Camera");
    cam.transform.localPosition = {0, 3.6f, -8.5f};
    cam.transform.setEulerAngles({9, 0, 0});
    cam.addComponent<eng::Camera>().fieldOfView = 40;
    auto& bend = cam.addComponent<eng::WorldBendController>();
    bend.bendVertical = 0.6f;
    bend.bendHorizontal = 0.01f;
    auto sky =
        eng::makeMaterial("sky", eng::Color::white(), content::skyTexture(0), eng::Shading::Sky);
    // A child of the camera, so the sky keeps its place relative to the view.
    eng::GameObject& skyObj = eng::createObject("Sky", &cam);
    auto& sr = skyObj.addComponent<eng::MeshRenderer>();
    sr.mesh = content::quad();
    sr.material = sky;
    eng::GameObject& light = eng::createObject("Light");
    light.transform.setEulerAngles({50, -30, 0});
    light.addComponent<eng::Light>().intensity = 1.1f;
    int placed = 0;
    for (int b = 0; b < 3; ++b, ++placed) {
        eng::GameObject& road = eng::createObject("Road");
        // The blocks stand at z -60, 339.7 and 739.4. The counter placed advances with them, so
        // the vehicle loop starts at 3.
        road.transform.localPosition.z = -60 + 399.7f * static_cast<float>(b);
        auto& r = road.addComponent<eng::MeshRenderer>();
        r.mesh = content::roadBlock(0, 400, 44);
        r.material = eng::makeMaterial("road", eng::Color::white(), content::roadTexture(0));
    }
    // One material is shared by every vehicle; only the meshes vary.
    const auto livery = eng::makeMaterial("livery", eng::Color::white(), content::carLivery(2));
    for (int i = 0; placed < MESHES; ++i, ++placed) {
        eng::GameObject& v = eng::createObject("Vehicle");
        // Seven columns from x -18 to 18 and rows 9 apart: vehicle 8 stands at x = -18 + 6 = -12,
        // z = 6 + 9 = 15.
        v.transform.localPosition = {-18.0f + static_cast<float>(i % 7) * 6, 0,
                                     6.0f + static_cast<float>(i / 7) * 9};
        auto& r = v.addComponent<eng::MeshRenderer>();
        // Bikes, cars and trucks alternate by i % 3, and the inner remainder picks the variant:
        // vehicle 7 is car(3), vehicle 9 is racingBike(1).
        r.mesh = i % 3 == 0   ? content::racingBike(i % 8)
                 : i % 3 == 1 ? content::car(i % 4)
                              : content::truck();
        r.material = livery;
        v.addComponent<Rolling>();
    }
}

// Returns null after marking the benchmark as skipped when no backend can be made, so callers must
// test the result.
std::unique_ptr<eng::Engine> windowedEngine(benchmark::State& state, const std::string& scene) {
    eng::WindowOptions options;
    // With a cap, the timings would include waiting for the next frame slot.
    options.fpsCap = 0;
    std::string error;
    auto backend = eng::makeSdlBackend(options, error);
    if (!backend) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    eng::EngineConfig config;
    config.fixedStep = true;
    // The engine takes over the backend, so both go when the caller's pointer does.
    auto engine = std::make_unique<eng::Engine>(config, std::move(backend));
    tr::registerShowcaseScene();
    // Scenes are loaded by name, so both must be registered before loadNow.
    eng::Scenes::registerScene("Crowd", buildCrowd);
    engine->loadNow(scene);
    // Drawn before the caller's timed loop, which keeps start-up work out of the figures.
    engine->runFrames(WARM_FRAMES);
    return engine;
}

void runFrames(benchmark::State& state, const std::string& scene) {
    auto engine = windowedEngine(state, scene);
    // SkipWithError only marks the run; it does not leave the function, so this return is needed.
    if (!engine) return;
    for (auto _ : state) engine->step();
    state.SetItemsProcessed(state.iterations());
}

void BM_ShowcaseFrame(benchmark::State& state) {
    runFrames(state, "Showcase");
}
void BM_TwoHundredMeshFrame(benchmark::State& state) {
    runFrames(state, "Crowd");
}

BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_TwoHundredMeshFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
#endif
