// A whole headless race: game type 1 with the full field (15 vehicles), the computer rider
// on the player's bike, 10,000 frames at the fixed 1/60 s step. Reports simulated frames per
// second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/saved_store.h"
#include "platform/scene.h"
#include "progress/progress_keys.h"
#include "race/game_play.h"
#include "scenes/gameplay_scene.h"
#include "scenes/theme_scenes.h"
#include "vehicles/autopilot.h"
#include "vehicles/player.h"

namespace {

constexpr int RACE_FRAMES = 10000;

// Peak resident set size of this process in MiB (VmHWM), or 0 where it is not reported.
double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_RaceSimulation(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    int vehicles = 0;
    int reached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        eng::SavedStore::deleteAll();
        eng::Scenes::clearRegistry();
        tr::registerGamePlayScene();
        tr::registerThemeScenes();
        tr::Autopilot::enabled = true;
        eng::SavedStore::setInt(tr::keys::GAME_TYPE, tr::GAME_TYPE_RALLY);
        eng::SavedStore::setInt(tr::keys::SELECTED_LEVEL, level);
        eng::Scenes::load("GamePlay");
        engine->step();
        state.ResumeTiming();
        engine->runFrames(RACE_FRAMES);
        state.PauseTiming();
        vehicles = tr::GamePlay::agent ? tr::GamePlay::agent->opponentsParent->childCount() : 0;
        reached = tr::GamePlay::player ? tr::GamePlay::player->reached : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(RACE_FRAMES) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["field"] = vehicles;
    state.counters["outcome"] = reached;
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}
BENCHMARK(BM_RaceSimulation)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
