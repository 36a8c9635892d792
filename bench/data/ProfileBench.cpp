// How long the profile takes to turn into its stored text and back (target: under 200 us for a
// profile with 50 owned cars, on one core), and what one durable SavePlayer costs on this disk.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/PlayerSave.h"
#include "platform/core/DataDir.h"
#include "platform/store/SettingsStore.h"

namespace {

/// A well-used profile: 50 upgraded, painted cars, chores, boosts and lists.
void Fill(baton::PlayerSave& save) {
    save.name = "Player12345";
    save.SetSoftMoney(1'234'567);
    save.SetHardMoney(890);
    save.xp = 40'000;
    save.ActivateX2Boost();
    for (int i = 0; i < 50; ++i) {
        baton::CarSave car;
        car.id = "Car_" + std::to_string(i);
        car.levels.speed = i % 5;
        car.levels.handling = (i + 2) % 5;
        car.look.colorPreset = i % 8;
        car.look.colorHsv = {static_cast<float>(i) / 50.0f, 0.75f, 0.9f};
        car.look.spoilerIndex = i % 3;
        car.look.wheelId = "Wheel_" + std::to_string(i % 12);
        save.cars.push_back(car);
        save.unlockMapsIds.push_back("Map_" + std::to_string(i));
    }
    save.favoriteCarIDs = {"Car_1", "Car_7", ""};
    for (int i = 0; i < 4; ++i)
        save.dailyChoresContainer.chores.push_back({baton::DailyChoresTypes::Drift, false, i * 10, 100});
}

void BM_SerializeAndParse50Cars(benchmark::State& state) {
    baton::PlayerSave save;
    Fill(save);
    std::string error;
    for (auto _ : state) {
        std::string text = save.ToJson();
        auto parsed = baton::PlayerSave::FromJson(text, error);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["bytes"] = static_cast<double>(save.ToJson().size());
}
BENCHMARK(BM_SerializeAndParse50Cars)->Unit(benchmark::kMicrosecond);

// The two halves of the above on their own: the writer, and the reader.
void BM_Serialize50Cars(benchmark::State& state) {
    baton::PlayerSave save;
    Fill(save);
    for (auto _ : state) {
        std::string text = save.ToJson();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Serialize50Cars)->Unit(benchmark::kMicrosecond);

void BM_Parse50Cars(benchmark::State& state) {
    baton::PlayerSave save;
    Fill(save);
    const std::string text = save.ToJson();
    std::string error;
    for (auto _ : state) {
        auto parsed = baton::PlayerSave::FromJson(text, error);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse50Cars)->Unit(benchmark::kMicrosecond);

void BM_DurableSavePlayer(benchmark::State& state) {
    char pattern[] = "/tmp/baton-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::SetDataDir(pattern);
    baton::PlayerSave save;
    Fill(save);
    save.SavePlayer();  // creates the store file outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(save.SavePlayer());
    engine::SettingsStore::CloseShared();
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_DurableSavePlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
