// One frame of an online race, headless: the heaviest track of content/tracks, eight race
// vehicles built from the catalogue's car models, one local car driven along the centre line
// by the scripted driver and seven other players' copies replaying streams recorded from
// real drives, fed at the stream rate. A frame is everything the loop does in 1/60 s: the
// driving input, the vehicles' race components (chores, fall, stream smoothing), the vehicle
// physics and the physics step. Reports the median and the 99th percentile (target: under
// 150 us on one core). Argument 1: the track as players see it; 0: without its scenery
// (trees, buildings, rocks), which leaves the road, barriers, ground and track objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CarSave.h"
#include "data/ContentCatalogues.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "race/bots/BotDriver.h"
#include "race/headless/HeaviestTrack.h"
#include "race/track/TrackBuilder.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/network/IRaceSession.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/RaceVehicleBuilder.h"

namespace {

using baton::MultiplayerCarController;

constexpr int kCars = 8;
constexpr int kStreamEvery = 6;     // frames per stream message: 10 a second
constexpr int kWarmUpFrames = 300;  // the cars get going before anything is measured
constexpr int kMeasuredFrames = 3000;
constexpr int64_t kLagMs = 60;  // a typical age of a message on arrival

// The race session as far as the vehicles ask for it.
struct BenchSession : baton::IRaceSession {
    BenchSession() { current = this; }
    ~BenchSession() override { current = nullptr; }
    void InitVehicle(MultiplayerCarController&, engine::net::NetObject&, bool) override {}
    void OnLapFinish(const std::string&, baton::FinishMode, engine::Transform&, MultiplayerCarController&) override {}
    std::optional<baton::RacePlayerInfo> GetPlayerGameData(const std::string& id) const override {
        return baton::RacePlayerInfo{id, 1};
    }
    glm::vec3 LocalResetPos() const override { return reset.first; }
    glm::quat LocalResetRot() const override { return reset.second; }
    void SetLocalReset(const glm::vec3& p, const glm::quat& r) override { reset = {p, r}; }
    uint32_t PlaneKillingLayers() const override { return 0; }
    engine::VehicleCamera* FollowCamera() override { return nullptr; }
    baton::ScreenFX* ScreenFx() override { return nullptr; }
    baton::SyncFactors SyncLerps() const override { return {}; }
    std::pair<glm::vec3, glm::quat> reset{glm::vec3(0.0f), glm::quat(1, 0, 0, 0)};
};

struct Content {
    baton::ContentCatalogues catalogues;
    std::shared_ptr<engine::AssetStore> store;
    std::vector<baton::Blueprint> cars;
    std::vector<std::string> carIds;

    Content() {
        const std::filesystem::path dir = baton::ContentCatalogues::DefaultContentDir();
        catalogues.Load(dir);
        store = std::make_shared<engine::AssetStore>(dir / "models");
        for (int i = 0; i < kCars; ++i) {
            const baton::CarConfig& config =
                catalogues.carConfigSo.carConfigs[i % catalogues.carConfigSo.carConfigs.size()];
            const baton::CarResource* resource = catalogues.carResourcesSo.Find(config.id);
            engine::LoadHandle load = store->LoadAsync(resource ? resource->reference : "");
            store->Drain();
            cars.push_back(load.Model());
            carIds.push_back(config.id);
        }
    }
};

// A track scene with eight vehicles on its spawn points; `owned` says whose this client drives.
struct RaceScene {
    baton::BuiltTrack track;
    std::vector<MultiplayerCarController*> cars;

    RaceScene(engine::Scene& scene, const baton::TrackDescription& description, const baton::TrackBuildOptions& options,
              Content& content, const std::vector<bool>& owned) {
        track = baton::BuildTrack(scene, description, options);
        auto* resources = scene.CreateObject("Resources")->AddComponent<baton::CarResourceManager>();
        resources->carResourcesHolder = &content.catalogues.carResourcesSo;
        resources->store = content.store;
        const baton::TrackPath centre(track.centreLine, track.closedLoop);
        for (int i = 0; i < kCars; ++i) {
            const engine::Transform& spawn = track.spawnPoints[i]->GetTransform();
            MultiplayerCarController* car = baton::BuildRaceVehicle(content.cars[i], baton::VehicleType::Car, scene,
                                                                    spawn.Position(), spawn.Rotation(), {});
            car->Bind(owned[i], "player" + std::to_string(i));
            baton::CarSave save;
            save.id = content.carIds[i];
            car->ApplyConfig(save, content.catalogues.carConfigSo, false);
            if (owned[i]) {
                auto* driver = car->GetGameObject().AddComponent<baton::BotDriver>();
                driver->racingLine = centre;
                driver->SetTarget(car->Vehicle());
                driver->SetIsInteractable(true);
            }
            cars.push_back(car);
        }
        content.store->Drain();  // the wheel models
    }
};

using Recording = std::vector<std::vector<engine::net::ValueArray>>;  // per car, per message

// Seven players' streams, recorded while they drive the track from spawn points 1 to 7.
Recording Record(engine::SceneManager& scenes, engine::Loop& loop, const baton::TrackDescription& track,
                 const baton::TrackBuildOptions& options, Content& content, int frames) {
    std::vector<bool> owned(kCars, true);
    owned[0] = false;  // the local player's slot stays empty-handed while the others record
    std::optional<RaceScene> race;
    scenes.RegisterScene("Record", [&](engine::Scene& scene) { race.emplace(scene, track, options, content, owned); });
    scenes.LoadScene("Record");
    loop.RunFrames(1);
    Recording streams(kCars);
    for (int f = 0; f < frames; ++f) {
        loop.RunFrames(1);
        if (f % kStreamEvery != 0) continue;
        for (int i = 1; i < kCars; ++i) streams[i].push_back(race->cars[i]->WriteStream());
    }
    return streams;
}

// The race as this client sees it: its own car driven, the others replaying their streams.
struct Replay {
    Replay(engine::Loop& loop, const Recording& streams) : loop(loop), streams(streams) {}

    engine::Loop& loop;
    const Recording& streams;
    std::optional<RaceScene> race;
    int frame = 0;

    // One frame: the messages due now arrive, then the loop runs. Kept out of line so that
    // instruction counts can be taken of the frames alone
    // (valgrind --tool=callgrind --toggle-collect='*Replay::Frame*').
    [[gnu::noinline]] void Frame() {
        if (frame % kStreamEvery == 0) {
            const size_t message = frame / kStreamEvery;
            const int64_t sent = int64_t(frame) * 1000 / 60 + 1;
            for (int i = 1; i < kCars; ++i) race->cars[i]->ReadStream(streams[i][message], sent, sent + kLagMs);
        }
        loop.RunFrames(1);
        ++frame;
    }
};

void RaceFrameOnTheHeaviestTrack(benchmark::State& state) {
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    BenchSession session;
    Content content;
    baton::TrackBuildOptions options;
    options.scenery = state.range(0) != 0;
    size_t triangles = 0;
    const baton::TrackDescription track =
        *baton::HeaviestTrack(scenes, baton::ContentCatalogues::DefaultContentDir(), options, &triangles);
    const int frames = kWarmUpFrames + kMeasuredFrames + kStreamEvery;
    const Recording streams = Record(scenes, loop, track, options, content, frames);

    std::vector<bool> owned(kCars, false);
    owned[0] = true;
    Replay replay(loop, streams);
    scenes.RegisterScene("Race",
                         [&](engine::Scene& scene) { replay.race.emplace(scene, track, options, content, owned); });
    scenes.LoadScene("Race");
    loop.RunFrames(1);
    for (int i = 0; i < kWarmUpFrames; ++i) replay.Frame();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        replay.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["triangles"] = double(triangles);
    state.counters["objects"] = double(scenes.ActiveScene()->Objects().size());
    state.SetLabel(track.mapId + (options.scenery ? "" : " without scenery"));
}

BENCHMARK(RaceFrameOnTheHeaviestTrack)->Arg(1)->Arg(0)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
