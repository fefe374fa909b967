// Saved-store reads and writes; every write is durable when it returns.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/saved_store.h"

namespace {

std::string benchPath() {
    return (std::filesystem::temp_directory_path() / "throttle-rush-bench.db").string();
}

// Gives each benchmark run its own store for the length of a scope. A file left by an interrupted
// run is removed before opening, and the store is closed before its file is deleted.
struct OpenStore {
    OpenStore() {
        std::filesystem::remove(benchPath());
        eng::SavedStore::open(benchPath());
        for (int i = 1; i <= 30; ++i)
            eng::SavedStore::setInt("LevelRank_" + std::to_string(i), i % 4);
    }
    ~OpenStore() {
        eng::SavedStore::close();
        std::filesystem::remove(benchPath());
    }
};

void BM_StoreReadInt(benchmark::State& state) {
    OpenStore store;
    int i = 0;
    for (auto _ : state) {
        // The index cycles through the 30 keys written at opening: i = 29 reads LevelRank_30 and i
        // = 30 reads LevelRank_1 again. Building the key is part of the measured time.
        benchmark::DoNotOptimize(
            eng::SavedStore::getInt("LevelRank_" + std::to_string(1 + i++ % 30)));
    }
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreWriteInt(benchmark::State& state) {
    OpenStore store;
    int i = 0;
    // The value changes on every pass, so no write repeats the one before.
    for (auto _ : state) eng::SavedStore::setInt("TotalCoins", i++);
}
BENCHMARK(BM_StoreWriteInt)->Unit(benchmark::kMicrosecond);

void BM_StoreWriteString(benchmark::State& state) {
    OpenStore store;
    for (auto _ : state)
        eng::SavedStore::setString("SelectedPlayerNameIndexes",
                                   "37;2;18;5;70;91;44;13;62;99;8;27;56;35;30;");
}
BENCHMARK(BM_StoreWriteString)->Unit(benchmark::kMicrosecond);

}  // namespace
