#pragma once
/// A car as the game drives it: the IVehicle view of the engine's VehicleController
/// on the same object (inputs, deactivation, speed, gauges). VehicleOf finds the
/// vehicle of an object: an airplane or car component on it, adding this view next
/// to a bare VehicleController when needed.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "vehicles/input/IVehicle.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

namespace baton {

class CarVehicle : public engine::Component, public IVehicle {
public:
    /// The vehicle of `object` (its root's, for a child collider), or nullptr.
    static IVehicle* VehicleOf(engine::GameObject& object);

    engine::VehicleController* Controller() const;

    float SteerInput() const override;
    void SetSteerInput(float value) override;
    float ThrottleInput() const override;
    void SetThrottleInput(float value) override;
    float BrakeInput() const override;
    void SetBrakeInput(float value) override;
    float HandbrakeInput() const override;
    void SetHandbrakeInput(float value) override;
    engine::Rigidbody* CachedRigidbody() const override;
    bool Deactivated() const override;
    void SetDeactivated(bool value) override;
    /// Signed speed along the car's forward axis relative to what it stands on, m/s.
    float Speed() const override;
    float MaxSpeed() const override;
    float MaxRpm() const override;
    float CurRpm() const override;
    int CurGear() const override;

private:
    mutable engine::Handle<engine::VehicleController> controller;
};

}  // namespace baton
