#pragma once
// Shared pieces of the track tests: the content folder and its map catalogue,
// a built content track in a headless world, and a catalogue car driven along the
// centre line by the scripted driver until it crosses a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/CarConfig.h"
#include "data/ContentCatalogues.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "race/track/TrackBuilder.h"
#include "race/track/TrackDescription.h"
#include "tests/race/track/CentreLineDriver.h"
#include "tests/support/TestWorld.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/track/IRaceCar.h"

namespace baton::test {

inline std::filesystem::path ContentDir() {
    const char* source = std::getenv("BATON_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

inline const ContentCatalogues& Catalogues() {
    static ContentCatalogues catalogues;
    static bool loaded = (catalogues.Load(ContentDir()), true);
    (void)loaded;
    return catalogues;
}

/// The maps raced online: every map of the catalogue but the stunt events ("Stunt_…").
inline std::vector<std::string> OnlineMapIds() {
    std::vector<std::string> ids;
    for (const auto& [id, config] : Catalogues().mapConfigsSo.mapConfigs)
        if (id.rfind("Stunt_", 0) != 0) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline MapConfig MapOf(const std::string& id) { return *Catalogues().mapConfigsSo.mapConfigs.TryGetValue(id); }

/// Stands in for the race component on a car's root: records the lines the track reports.
struct LineRecorder : engine::Component, IRaceCar {
    std::vector<FinishMode> crossed;
    bool IsMine() const override { return true; }
    void UpdateResetTransform(engine::Transform&) override {}
    void OnLapFinish(FinishMode mode, engine::Transform&) override { crossed.push_back(mode); }
    void ResetToCheckpoint() override {}
    void SwitchCameraMode() override {}
};

/// A content track built in a headless world.
struct TrackWorld {
    engine::test::TestWorld world;
    std::optional<TrackDescription> description;
    BuiltTrack built;

    explicit TrackWorld(const std::string& mapId) {
        description = LoadTrackDescription(TrackDescriptionPath(ContentDir(), mapId));
        if (description) built = BuildTrack(world.Scene(), *description);
        world.RunFrames(1);  // colliders reach the physics world
    }
};

struct LegResult {
    bool reached = false;
    double seconds = 0.0;  ///< simulated time from the start to the line
    float along = 0.0f;    ///< metres along the centre line the car got to
    glm::vec3 end{0.0f};   ///< where the car was at the end
};

/// Drives a catalogue car from `from` (position and rotation) along the centre line
/// until it enters a line of `mode`, for at most `limit` seconds of simulated time.
inline LegResult DriveLeg(TrackWorld& track, const engine::Transform& from, FinishMode mode,
                          const std::string& carId = "Hornet", double limit = 120.0) {
    engine::Scene& scene = track.world.Scene();
    engine::VehicleController& car = engine::BuildBoxCar(scene, "Car", from.Position());
    car.GetTransform().SetRotation(from.Rotation());
    if (const CarConfig* config = Catalogues().carConfigSo.Find(carId)) ApplyToCar(*config, car);
    auto* lines = car.GetGameObject().AddComponent<LineRecorder>();
    CentreLineDriver driver(TrackPath(track.built.centreLine, track.built.closedLoop));
    driver.Begin(from.Position());
    LegResult result;
    const int steps = static_cast<int>(limit * 60.0);
    for (int i = 0; i < steps; ++i) {
        const engine::Transform& t = car.GetTransform();
        DriverInputs in = driver.Step(t.Position(), t.Forward(), car.Speed());
        car.SetThrottleInput(in.throttle);
        car.SetBrakeInput(in.brake);
        car.SetSteerInput(in.steer);
        track.world.RunFrames(1);
        result.along = driver.Along();
        result.end = car.GetTransform().Position();
        if (std::find(lines->crossed.begin(), lines->crossed.end(), mode) != lines->crossed.end()) {
            result.reached = true;
            result.seconds = (i + 1) / 60.0;
            break;
        }
    }
    scene.DestroyImmediate(&car.GetGameObject());
    return result;
}

}  // namespace baton::test
