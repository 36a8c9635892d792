/*
 * Moves car settings between a CarConfig and a live vehicle controller. ApplyToCar and
 * ApplyToCarRaw differ only in the tuning and suspension travel they pass to the shared Apply,
 * which checks the whole set before writing it. CopyFromCar goes the other way and overwrites the
 * config's base values.
 */
#include "vehicles/assembly/CarConfigApply.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/CarConfig.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {
namespace {

// Everything is checked before anything is written, so a bad record leaves the car as it was.
std::optional<std::string> Problem(const engine::VehicleController& car, const engine::VehicleTuning& t,
                                   float suspension, float damper, float mass) {
    if (auto p = t.Problem()) return *p;
    // The isfinite test must stay beside the comparison: NaN < 0 is false, so NaN would otherwise
    // pass.
    if (!std::isfinite(suspension) || suspension < 0.0f) return std::string("suspensionDistance");
    if (!std::isfinite(damper) || damper < 0.0f) return std::string("suspensionDamper");
    if (!std::isfinite(mass) || mass <= 0.0f) return std::string("mass");
    if (!car.CachedRigidbody()) return std::string("the car has no rigid body");
    return std::nullopt;
}

// The tuning comes in by value, so replacing its traction control below does not alter the config.
void Apply(const CarConfig& c, engine::VehicleController& car, engine::VehicleTuning t, float suspension) {
    // Traction control is the controller's running state (a burnout switches it off), not the car's.
    t.tractionControl = car.Tuning().tractionControl;
    if (auto problem = Problem(car, t, suspension, c.suspensionDamper, c.mass)) {
        engine::log::Error("Car config rejected for {}: {}", c.id, *problem);
        return;
    }
    car.SetTuning(t);
    for (auto& wheel : car.Wheels())
        if (auto* collider = wheel.collider.Get()) collider->SetSuspensionDistance(suspension);
    for (auto& wheel : car.Wheels()) {  // only the damper changes
        auto* collider = wheel.collider.Get();
        if (!collider) continue;
        engine::SuspensionSpring spring = collider->GetSuspensionSpring();
        spring.damper = c.suspensionDamper;
        collider->SetSuspensionSpring(spring);
    }
    // The cast goes through int, so CarDriveType and engine::DriveType must keep the same
    // numbering; CopyFromCar relies on it too.
    car.SetCarDriveType(static_cast<engine::DriveType>(static_cast<int>(c.driveType)));
    // After the tuning and the drive type: the burnout restores what is recorded here.
    car.SaveBurnoutDefaults();
    // No null test is needed, because Problem has already refused a car without a body.
    car.CachedRigidbody()->SetMass(c.mass);
}

}  // namespace

void ApplyToCar(const CarConfig& config, engine::VehicleController& controller) {
    Apply(config, controller, config.UpgradedTuning(), config.SuspensionDistance());
}

void ApplyToCarRaw(const CarConfig& config, engine::VehicleController& controller) {
    Apply(config, controller, config.tuning, config.suspensionDistance);
}

// What is read becomes the base. After ApplyToCar that includes the upgrades, so applying the
// copied config with ApplyToCar again would count them twice; values written by ApplyToCarRaw come
// back without that effect.
void CopyFromCar(CarConfig& config, const engine::VehicleController& controller) {
    const auto& wheels = controller.Wheels();
    // The first wheel stands for all of them, as Apply gives every collider the same travel and
    // damper.
    const engine::WheelCollider* first = wheels.empty() ? nullptr : wheels.front().collider.Get();
    if (!first) {
        engine::log::Error("Car config not read for {}: the car has no wheel", config.id);
        return;
    }
    config.tuning = controller.Tuning();
    config.suspensionDistance = first->SuspensionDistance();
    config.suspensionDamper = first->GetSuspensionSpring().damper;
    config.driveType = static_cast<CarDriveType>(static_cast<int>(controller.CarDriveType()));
    // Without a body the config keeps its former mass.
    if (const auto* body = controller.CachedRigidbody()) config.mass = body->Mass();
}

}  // namespace baton
