// A whole headless race: game type 1 with the full field (15 vehicles), the computer rider
// on the player's bike, 10,000 frames at the fixed 1/60 s step. Reports simulated frames per
// second and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "race/game_play.h"
#include "race_helpers.h"
#include "vehicles/player.h"

namespace {

constexpr int RACE_FRAMES = 10000;

void BM_RaceSimulation(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    int vehicles = 0;
    int reached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = bench::startAutopilotRace(level);
        engine->step();
        state.ResumeTiming();
        engine->runFrames(RACE_FRAMES);
        state.PauseTiming();
        vehicles = tr::GamePlay::agent ? tr::GamePlay::agent->opponentsParent->childCount() : 0;
        reached = tr::GamePlay::player ? tr::toCode(tr::GamePlay::player->reached) : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(RACE_FRAMES) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["field"] = vehicles;
    state.counters["outcome"] = reached;
    state.counters["peak_rss_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_RaceSimulation)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
