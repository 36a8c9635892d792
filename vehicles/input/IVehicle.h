#pragma once
/// What the game drives: a car (CarVehicle over the car's VehicleController) or the
/// airplane (PlaneController). Input sources and the network stream write the four
/// inputs; the gauges, the fall and chore modules read the rest.
namespace engine {
class Rigidbody;
}

namespace baton {

class IVehicle {
public:
    virtual ~IVehicle() = default;

    /// Steering, -1 (full left) .. 1 (full right).
    virtual float SteerInput() const = 0;
    virtual void SetSteerInput(float value) = 0;
    /// Drive demand, -1 .. 1; negative drives in reverse.
    virtual float ThrottleInput() const = 0;
    virtual void SetThrottleInput(float value) = 0;
    /// Service brake, 0 .. 1.
    virtual float BrakeInput() const = 0;
    virtual void SetBrakeInput(float value) = 0;
    /// Handbrake, 0 .. 1.
    virtual float HandbrakeInput() const = 0;
    virtual void SetHandbrakeInput(float value) = 0;
    /// The vehicle's rigid body (nullptr before it exists).
    virtual engine::Rigidbody* CachedRigidbody() const = 0;
    /// Set while the vehicle is exploded; modules that watch the ground treat it as grounded.
    virtual bool Deactivated() const = 0;
    virtual void SetDeactivated(bool value) = 0;
    /// Metres per second; by default the length of the body's velocity.
    virtual float Speed() const;
    /// Top speed for the speedometer scale, m/s.
    virtual float MaxSpeed() const = 0;
    virtual float MaxRpm() const = 0;
    virtual float CurRpm() const = 0;
    /// -1 reverse, 0 neutral, 1.. forward gears.
    virtual int CurGear() const = 0;
};

}  // namespace baton
