// One 1/60 s physics step of 8 cars driving on a track mesh of 20 000 triangles.
// Reports the median and the 99th percentile of the step time (target: under 150 us
// on one core). Argument 0: wheels cast rays (the default); 1: wheels sweep spheres.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr int kCells = 100;        // 100 x 100 cells x 2 = 20 000 triangles
constexpr float kCellSize = 4.0f;  // a 400 m square of gently rolling ground
constexpr int kCars = 8;
constexpr float kStep = 1.0f / 60.0f;

std::shared_ptr<engine::CollisionMesh> RollingTrack() {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    float half = kCells * kCellSize * 0.5f;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) {
            float px = x * kCellSize - half, pz = z * kCellSize - half;
            mesh->vertices.emplace_back(px, 0.3f * std::sin(px * 0.05f) * std::cos(pz * 0.07f), pz);
        }
    auto at = [](int x, int z) { return static_cast<uint32_t>(z * (kCells + 1) + x); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return mesh;
}

void EightCarsOnATrackMesh(benchmark::State& state) {
    engine::SceneManager scenes;
    engine::Loop loop(scenes);
    std::vector<engine::VehicleController*> cars;
    scenes.RegisterScene("Bench", [&](engine::Scene& scene) {
        scene.CreateObject("Track")->AddComponent<engine::MeshCollider>()->SetMesh(RollingTrack());
        for (int i = 0; i < kCars; ++i) {
            float angle = 6.2831853f * i / kCars;
            glm::vec3 at(60.0f * std::cos(angle), 1.2f, 60.0f * std::sin(angle));
            cars.push_back(&engine::BuildBoxCar(scene, "Car", at));
            for (auto& wheel : cars.back()->Wheels()) wheel.collider->Sim().setup.sphereCast = state.range(0) != 0;
        }
    });
    scenes.LoadScene("Bench");
    loop.RunFrames(1);
    engine::PhysicsWorld& world = engine::PhysicsScene::WorldOf(*scenes.ActiveScene());
    // Each car drives a wide circle at about 20 m/s, so every wheel keeps crossing triangles.
    auto drive = [&] {
        for (auto* car : cars) {
            car->SetThrottleInput(car->Speed() < 20.0f ? 1.0f : 0.0f);
            car->SetSteerInput(0.25f);
        }
    };
    for (int i = 0; i < 300; ++i) {
        drive();
        world.Step(kStep);
    }
    std::vector<double> micros;
    for (auto _ : state) {
        drive();
        auto t0 = std::chrono::steady_clock::now();
        world.Step(kStep);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["triangles"] = 2.0 * kCells * kCells;
}

BENCHMARK(EightCarsOnATrackMesh)->Arg(0)->Arg(1)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
