#pragma once
/// One wheel's suspension and tyre, as a component on the wheel's mount object
/// (its position is the top of the suspension travel; the wheel hangs below it
/// along the car's down axis). The VehicleController that owns the car simulates
/// it every physics step; the collider holds the settings and the results.
///
/// Units: metres, kilograms, N/m (spring), N·s/m (damper), rad/s, degrees (steer).
#include <optional>

#include "platform/core/Component.h"
#include "platform/vehicle/WheelSim.h"

namespace engine {

/// What a grounded wheel touches.
struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    Collider* collider = nullptr;
    SurfaceKind surface = SurfaceKind::Hard;
    float force = 0.0f;         ///< suspension load, N
    float forwardSlip = 0.0f;   ///< normalised, 1 = tyre peak
    float sidewaysSlip = 0.0f;  ///< normalised, 1 = tyre peak
};

class WheelCollider : public Component {
public:
    float Radius() const { return sim_.setup.radius; }
    /// Refused with a log line unless finite and above zero.
    bool SetRadius(float metres);
    float Mass() const { return sim_.setup.mass; }
    bool SetMass(float kg);
    float SuspensionDistance() const { return sim_.setup.suspensionDistance; }
    /// Refused with a log line unless finite and zero or more.
    bool SetSuspensionDistance(float metres);
    const SuspensionSpring& GetSuspensionSpring() const { return sim_.setup.spring; }
    /// Refused with a log line unless spring and damper are finite and zero or more and
    /// the target position lies in 0..1.
    bool SetSuspensionSpring(const SuspensionSpring& spring);

    bool IsGrounded() const { return sim_.state.grounded; }
    /// The ground under the wheel, or nothing while airborne.
    std::optional<WheelHit> GetGroundHit() const;
    /// sqrt(forward² + sideways²) of the normalised slips; above 1 the tyre slides.
    float CombinedSlip() const { return sim_.state.grounded ? sim_.state.combinedSlip : 0.0f; }
    /// Wheel spin, rad/s (positive rolls forward), and in revolutions per minute.
    float AngularVelocity() const { return sim_.state.angularVelocity; }
    float Rpm() const { return sim_.state.angularVelocity * 9.5492966f; }
    float SteerAngle() const { return sim_.state.steerAngle; }

    /// The simulation data (read and written by the vehicle model).
    WheelSim& Sim() { return sim_; }
    const WheelSim& Sim() const { return sim_; }

private:
    WheelSim sim_;
};

}  // namespace engine
