// A whole headless race of eight bots on the heaviest track of content/tracks (the most
// collider triangles), as `baton-tool race` runs it: the bots' drivers, their cars and race
// components, the physics, the relay's vehicle swaps and the race's own watching of every car.
// Reports simulated seconds per wall second of the race itself, without loading the content
// and building the track (target: at least 400 times real time on one core; run it pinned,
// `taskset -c 2 build/bench/race/bench_headless_race`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "data/ContentCatalogues.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "race/headless/HeadlessRace.h"
#include "race/headless/HeaviestTrack.h"

namespace {

std::string HeaviestMapId(std::size_t* triangles) {
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    const auto track = baton::HeaviestTrack(scenes, baton::ContentCatalogues::DefaultContentDir(), {}, triangles);
    return track ? track->mapId : std::string();
}

void HeadlessRaceOfEightBotsOnTheHeaviestTrack(benchmark::State& state) {
    std::size_t triangles = 0;
    const std::string mapId = HeaviestMapId(&triangles);
    double raceSeconds = 0.0, wallSeconds = 0.0;
    int finished = 0, bots = 0;
    for (auto _ : state) {
        baton::HeadlessRaceOptions options;
        options.mapId = mapId;
        options.bots = 8;
        options.seed = 1;
        options.contentDir = baton::ContentCatalogues::DefaultContentDir();
        baton::HeadlessRace race(options);
        std::string error;
        if (!race.Prepare(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        const baton::HeadlessRaceResult result = race.Run();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        raceSeconds += result.raceSeconds;
        for (const auto& bot : result.order) finished += bot.finished ? 1 : 0;
        bots += int(result.order.size());
    }
    state.counters["sim_x_realtime"] = raceSeconds / wallSeconds;
    state.counters["race_seconds"] = raceSeconds / double(state.iterations());
    state.counters["finished_share"] = bots > 0 ? double(finished) / bots : 0.0;
    state.counters["triangles"] = double(triangles);
    state.SetLabel(mapId);
}

BENCHMARK(HeadlessRaceOfEightBotsOnTheHeaviestTrack)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
