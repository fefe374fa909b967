// What a level's lists cost: a headless race frame on a level with many pick-up sets or
// waypoints, and the time to read (or refuse) a level file with an oversized list. These
// figures set the level file's limits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "race/game_play.h"
#include "race/level_data.h"
#include "race_helpers.h"

namespace {

using nlohmann::json;

constexpr int WARM_UP_FRAMES = 120;
constexpr int TIMED_FRAMES = 600;
constexpr float CIRCUIT_RADIUS = 60;

// The shipped file with level 30 on a circle of `points` waypoints and with `sets` pick-up sets
// (0 keeps that list as shipped).
std::string levelFileText(int sets, int points) {
    std::ifstream in(tr::LevelData::defaultPath());
    json file = json::parse(in);
    json waypoints = json::array();
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points;
        waypoints.push_back({std::round(CIRCUIT_RADIUS * std::cos(a) * 100) / 100,
                             std::round(CIRCUIT_RADIUS * std::sin(a) * 100) / 100});
    }
    json coinSets = json::array();
    const auto& names = tr::pickUpSetNames();
    for (int i = 0; i < sets; ++i) coinSets.push_back(names[static_cast<size_t>(i) % names.size()]);
    json& level = file["levels"][static_cast<size_t>(tr::LEVEL_COUNT - 1)];
    if (sets > 0) level["coinSets"] = coinSets;
    if (points > 0) level["waypoints"] = waypoints;
    return file.dump();
}

// Args: pick-up sets, waypoints (0 keeps the shipped list). 600 frames an iteration.
void BM_RaceFrameOnLargeLevel(benchmark::State& state) {
    const int sets = static_cast<int>(state.range(0));
    const int points = static_cast<int>(state.range(1));
    tr::LevelData data;
    data.parseText(levelFileText(sets, points), "bench-levels.json");
    const bool raceable = data.level(30) != nullptr;
    tr::LevelData::set(std::move(data));
    auto engine = bench::startAutopilotRace(tr::LEVEL_COUNT);
    engine->runFrames(WARM_UP_FRAMES);
    for (auto _ : state) engine->runFrames(TIMED_FRAMES);
    state.SetItemsProcessed(state.iterations() * TIMED_FRAMES);
    state.counters["raceable"] = raceable;
    state.counters["peak_rss_MiB"] = bench::peakResidentMiB();
    engine.reset();
    tr::Autopilot::enabled = false;
    tr::LevelData::reload();
}
BENCHMARK(BM_RaceFrameOnLargeLevel)
    ->Args({0, 0})
    ->Args({tr::LevelData::MAX_COIN_SETS, 0})
    ->Args({0, tr::LevelData::MAX_WAYPOINTS})
    ->Args({tr::LevelData::MAX_COIN_SETS, tr::LevelData::MAX_WAYPOINTS})
    ->Unit(benchmark::kMillisecond);

// Args: entries in one level's list (pick-up sets when the second arg is 0, else waypoints).
void BM_ReadLevelFileWithLongList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool waypoints = state.range(1) != 0;
    const std::string text = levelFileText(waypoints ? 0 : count, waypoints ? count : 0);
    bool refused = false;
    for (auto _ : state) {
        tr::LevelData data;
        data.parseText(text, "bench-levels.json");
        refused = data.level(tr::LEVEL_COUNT) == nullptr;
        benchmark::DoNotOptimize(data);
    }
    state.counters["file_MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    state.counters["refused"] = refused;
}
BENCHMARK(BM_ReadLevelFileWithLongList)
    ->Args({100000, 0})
    ->Args({100001, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
