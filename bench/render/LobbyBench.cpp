// bench_render: figures of the menu's 3D view under Mesa's software renderer
// (llvmpipe), at 1280x720.
//   BM_LobbyFrame        one frame of the lobby world (stand, lit painted car,
//                        shadow) drawn off-screen and finished; reports fps.
//   BM_StartToFirstFrame starts `baton` with a fresh data folder and times it
//                        until its first frame of the first-car window is on
//                        screen (needs a display: run under xvfb-run).
// Run: LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/scenes/MainMenuScene.h"
#include "data/CarSave.h"
#include "data/ContentCatalogues.h"
#include "data/PlayerSave.h"
#include "platform/core/DataDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/RenderTarget.h"

namespace {

namespace fs = std::filesystem;

void BM_LobbyFrame(benchmark::State& state) {
    engine::HeadlessGlContext gl;
    if (!gl.IsValid()) {
        state.SkipWithError("no EGL context");
        return;
    }
    fs::path data = fs::temp_directory_path() / "baton-bench-lobby";
    fs::remove_all(data);
    engine::SetDataDir(data);
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    baton::SceneContext context{fs::path(BATON_BENCH_SOURCE_DIR) / "content", ""};
    baton::PlayerSave::LoadPlayer();
    baton::ContentCatalogues catalogues;
    catalogues.Load(context.contentDir);
    auto player = baton::PlayerSave::Instance();
    player->name = "Bench";
    baton::CarSave car;
    car.id = catalogues.carConfigSo.carConfigs.front().id;
    player->cars.push_back(car);
    player->SetSelectedCarId(car.id);
    player->SavePlayer();
    baton::RegisterMenuScenes(scenes, context);
    scenes.LoadScene(std::string(baton::kMainMenuSceneName));
    // The models load on the store's worker in real time: step until the car and
    // its wheels stand on the lobby stand.
    auto ready = [&] {
        engine::GameObject* stand = scenes.Find("World/LobbyStand");
        engine::Transform* car =
            stand && stand->GetTransform().ChildCount() > 0 ? stand->GetTransform().GetChild(0) : nullptr;
        engine::Transform* wheel = car ? car->Find("WheelHolder_FL") : nullptr;
        return wheel && wheel->ChildCount() > 0;
    };
    for (int i = 0; i < 500 && !ready(); ++i) {
        loop.RunFor(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ready()) {
        state.SkipWithError("the lobby car did not load");
        return;
    }
    engine::GlRenderer renderer;
    engine::RenderTarget screen(1280, 720, 4);
    renderer.SetScreenTarget(&screen);
    for (auto _ : state) {
        renderer.RenderFrame(1280, 720);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = static_cast<double>(renderer.LastFrame().drawCalls);
    baton::PlayerSave::ResetInstance();
    fs::remove_all(data);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    fs::path baton = fs::path(BATON_BENCH_BINARY_DIR) / "app" / "baton";
    fs::path data = fs::temp_directory_path() / "baton-bench-start";
    for (auto _ : state) {
        fs::remove_all(data);
        std::string cmd = "'" + baton.string() + "' --data-dir '" + data.string() + "' --frames 1 --screenshot '" +
                          (data / "first.png").string() + "' >/dev/null 2>&1";
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(cmd.c_str());
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc != 0) {
            state.SkipWithError("baton failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    fs::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
