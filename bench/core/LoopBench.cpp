// One headless frame of a scene with 1000 objects, each with a component that
// updates every frame and a routine that wakes every few frames; and the cost
// of creating and destroying 1000 objects.

#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { GetTransform().Rotate({0.0f, 90.0f * engine::Time::DeltaTime(), 0.0f}); }
    void FixedUpdate() override { GetTransform().Translate({0.0f, 0.0f, 0.1f * engine::Time::DeltaTime()}); }
    void Start() override { StartRoutine(Pulse()); }

    engine::Routine Pulse() {
        while (true) {
            co_await engine::WaitSeconds(engine::Random::Range(0.02f, 0.2f));
            ++pulses;
        }
    }

    int pulses = 0;
};

void FrameOf1000Objects(benchmark::State& state) {
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    engine::Random::Seed(1);
    engine::Scene& scene = scenes.CreateScene("bench");
    for (int i = 0; i < 1000; ++i) {
        scene.CreateObject("spinner")->AddComponent<Spinner>();
    }
    loop.RunFrames(1);  // Start and the first waits
    for (auto _ : state) {
        loop.RunFrame(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 1000);  // objects updated per second
}
BENCHMARK(FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void CreateAndDestroy1000Objects(benchmark::State& state) {
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    engine::Scene& scene = scenes.CreateScene("bench");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            scene.Destroy(scene.CreateObject("temp"));
        }
        loop.RunFrame(1.0 / 60.0);  // the deferred destruction happens at the end of the frame
    }
}
BENCHMARK(CreateAndDestroy1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
