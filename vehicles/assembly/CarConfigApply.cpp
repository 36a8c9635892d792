// The controller half of the car record: writing a configuration onto a car's
// vehicle controller (with or without upgrades) and reading it back.
#include <cmath>
#include <optional>
#include <string>

#include "data/CarConfig.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {
namespace {

struct Factors {
    float speed = 1.0f, acceleration = 1.0f, power = 1.0f, handling = 1.0f, suspension = 1.0f;
};

engine::VehicleTuning TuningOf(const CarConfig& c, const Factors& f, engine::VehicleTuning t) {
    t.centerOfMassPosition = c.centerOfMassPosition;
    t.centerOfMassHeightOffset = c.centerOfMassHeightOffset;
    t.maxSpeedForward = c.maxSpeedForward * f.speed;
    t.maxSpeedReverse = c.maxSpeedReverse * f.speed;
    t.tireFriction = c.tireFriction * f.handling;
    t.antiRoll = c.antiRoll * f.handling;
    t.maxSteerAngle = c.maxSteerAngle;
    t.aeroDrag = c.aeroDrag;
    t.aeroDownforce = c.aeroDownforce;
    t.rollingResistance = c.rollingResistance * f.handling;
    t.maxDriveSlip = c.maxDriveSlip;
    t.driveForceToMaxSlip = c.driveForceToMaxSlip;
    t.maxDriveForce = c.maxDriveForce * f.power;
    t.forceCurveShape = c.forceCurveShape * f.acceleration;
    t.maxBrakeForce = c.maxBrakeForce * f.handling;
    t.brakeForceToMaxSlip = c.brakeForceToMaxSlip;
    t.driveBalance = c.driveBalance;
    t.brakeBalance = c.brakeBalance;
    t.tireFrictionBalance = c.tireFrictionBalance;
    t.aeroBalance = c.aeroBalance;
    t.handlingBias = c.handlingBias;
    t.tractionControlRatio = c.tractionControlRatio;
    t.brakeAssistRatio = c.brakeAssistRatio;
    t.steeringAssistRatio = c.steeringAssistRatio;
    return t;
}

// Everything is checked before anything is written, so a bad record leaves the car as it was.
std::optional<std::string> Problem(const engine::VehicleController& car, const engine::VehicleTuning& t,
                                   float suspension, float damper, float mass) {
    if (auto p = t.Problem()) return *p;
    if (!std::isfinite(suspension) || suspension < 0.0f) return std::string("suspensionDistance");
    if (!std::isfinite(damper) || damper < 0.0f) return std::string("suspensionDamper");
    if (!std::isfinite(mass) || mass <= 0.0f) return std::string("mass");
    if (!car.CachedRigidbody()) return std::string("the car has no rigid body");
    return std::nullopt;
}

void Apply(const CarConfig& c, engine::VehicleController& car, const Factors& f) {
    engine::VehicleTuning t = TuningOf(c, f, car.Tuning());  // steps 1-9
    float suspension = c.suspensionDistance * f.suspension;
    if (auto problem = Problem(car, t, suspension, c.suspensionDamper, c.mass)) {
        engine::log::Error("Car config rejected for {}: {}", c.id, *problem);
        return;
    }
    car.SetTuning(t);
    for (auto& wheel : car.Wheels())  // step 10
        if (auto* collider = wheel.collider.Get()) collider->SetSuspensionDistance(suspension);
    for (auto& wheel : car.Wheels()) {  // step 11: only the damper changes
        auto* collider = wheel.collider.Get();
        if (!collider) continue;
        engine::SuspensionSpring spring = collider->GetSuspensionSpring();
        spring.damper = c.suspensionDamper;
        collider->SetSuspensionSpring(spring);
    }
    car.SetCarDriveType(static_cast<engine::DriveType>(static_cast<int>(c.driveType)));  // step 12
    car.SaveBurnoutDefaults();
    car.CachedRigidbody()->SetMass(c.mass);  // step 13
}

}  // namespace

void CarConfig::ApplyToCar(engine::VehicleController& controller) const {
    Apply(*this, controller,
          {SpeedFactor(), AccelerationFactor(), PowerFactor(), HandlingFactor(), SuspensionFactor()});
}

void CarConfig::ApplyToCarRaw(engine::VehicleController& controller) const { Apply(*this, controller, {}); }

void CarConfig::CopyFromCar(const engine::VehicleController& controller) {
    const auto& wheels = controller.Wheels();
    const engine::WheelCollider* first = wheels.empty() ? nullptr : wheels.front().collider.Get();
    if (!first) {
        engine::log::Error("Car config not read for {}: the car has no wheel", id);
        return;
    }
    const engine::VehicleTuning& t = controller.Tuning();
    centerOfMassPosition = t.centerOfMassPosition;
    centerOfMassHeightOffset = t.centerOfMassHeightOffset;
    maxSpeedForward = t.maxSpeedForward;
    maxSpeedReverse = t.maxSpeedReverse;
    tireFriction = t.tireFriction;
    antiRoll = t.antiRoll;
    maxSteerAngle = t.maxSteerAngle;
    aeroDrag = t.aeroDrag;
    aeroDownforce = t.aeroDownforce;
    rollingResistance = t.rollingResistance;
    maxDriveForce = t.maxDriveForce;
    maxDriveSlip = t.maxDriveSlip;
    driveForceToMaxSlip = t.driveForceToMaxSlip;
    forceCurveShape = t.forceCurveShape;
    maxBrakeForce = t.maxBrakeForce;
    brakeForceToMaxSlip = t.brakeForceToMaxSlip;
    driveBalance = t.driveBalance;
    brakeBalance = t.brakeBalance;
    tireFrictionBalance = t.tireFrictionBalance;
    aeroBalance = t.aeroBalance;
    handlingBias = t.handlingBias;
    tractionControlRatio = t.tractionControlRatio;
    brakeAssistRatio = t.brakeAssistRatio;
    steeringAssistRatio = t.steeringAssistRatio;
    suspensionDistance = first->SuspensionDistance();
    suspensionDamper = first->GetSuspensionSpring().damper;
    driveType = static_cast<CarDriveType>(static_cast<int>(controller.CarDriveType()));
    if (const auto* body = controller.CachedRigidbody()) mass = body->Mass();
}

}  // namespace baton
