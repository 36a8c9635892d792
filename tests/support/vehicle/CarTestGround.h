#pragma once
// A flat (or tilted) test ground and a box car on it, for the driving scenarios.
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/BoxCarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

struct CarOnGround {
    TestWorld world;
    VehicleController* car = nullptr;

    /// Ground tilted by `slopeDegrees` about x (the car, facing +z, then points uphill).
    explicit CarOnGround(float slopeDegrees = 0.0f, const VehicleTuning& tuning = {})
        : CarOnGround(slopeDegrees, [&](VehicleController& c) { c.SetTuning(tuning); }) {}

    /// The same with the car set up by `configure` (a car configuration, say).
    CarOnGround(float slopeDegrees, const std::function<void(VehicleController&)>& configure) {
        Scene& scene = world.Scene();
        GameObject& ground = BuildFlatGround(scene, "Ground", 400.0f, 6000.0f, 20.0f);
        float a = glm::radians(slopeDegrees);
        ground.GetTransform().SetRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
        car = &BuildBoxCar(scene, "Car", glm::vec3(0, 0.9f, 0));
        car->GetTransform().SetRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
        configure(*car);
        car->SaveBurnoutDefaults();
        world.RunFor(1.0);  // settle on the springs
    }

    Rigidbody& Body() { return *car->CachedRigidbody(); }
    glm::vec3 Position() { return car->GetTransform().Position(); }

    void Drive(float throttle, float brake = 0.0f, float steer = 0.0f, float handbrake = 0.0f) {
        car->SetThrottleInput(throttle);
        car->SetBrakeInput(brake);
        car->SetSteerInput(steer);
        car->SetHandbrakeInput(handbrake);
    }

    /// Runs until the car is faster than `speed` m/s (false if it never gets there).
    bool AccelerateTo(float speed, double maxSeconds = 60.0) {
        Drive(1.0f);
        return world.RunUntil([&] { return car->Speed() >= speed; }, maxSeconds);
    }
};

}  // namespace engine::test
