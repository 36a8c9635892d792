#pragma once
/// Our raycast-suspension car model (see VehicleTuning.h for what each parameter
/// means): per physics step it casts every wheel's suspension, computes spring,
/// damper and anti-roll loads, tyre forces from the friction circle, drive, brakes,
/// rolling resistance, steering assist and aerodynamics, and applies them to the
/// body as impulses before the solver runs. Stateless apart from the WheelStates
/// it is handed; deterministic for the same inputs.
#include <cstdint>
#include <span>

class btCollisionObject;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class TriangleCache;
struct VehicleTuning;
struct WheelSim;

/// The four driving inputs, already clamped by the caller.
struct VehicleInputs {
    float steer = 0.0f;      ///< -1 full left .. 1 full right
    float throttle = 0.0f;   ///< -1 .. 1, negative drives in reverse
    float brake = 0.0f;      ///< 0 .. 1
    float handbrake = 0.0f;  ///< 0 .. 1, locks the wheels that have the handbrake flag
};

class VehicleDynamics {
public:
    /// Slip angle at the peak of the lateral tyre curve, degrees.
    static constexpr float kPeakSlipAngle = 8.0f;
    /// Share of the peak grip left when a tyre slides far beyond its peak.
    static constexpr float kSlideGrip = 0.75f;
    /// Speed up to which the engine holds its full drive force, per unit of forceCurveShape, m/s.
    static constexpr float kHoldSpeedPerShape = 28.0f;
    /// Exponent of the top-speed limiter (see Limiter).
    static constexpr float kLimiterSharpness = 16.0f;

    /// One step of `dt` seconds. Wheels cast against layers in `groundMask`, never
    /// against the body itself or triggers. `triangles` (kept by the car from step to step) holds
    /// the meshes' triangles near the wheels, so their rays need not walk the meshes' trees.
    static void Step(PhysicsWorld& world, btRigidBody& body, const VehicleTuning& tuning, const VehicleInputs& in,
                     std::span<WheelSim* const> wheels, float dt, uint32_t groundMask,
                     TriangleCache* triangles = nullptr);

    /// The steering assist: the steer `angle` (degrees) held to within kPeakSlipAngle of the wheel's
    /// direction of travel (`side` and `forward` > 0 m/s along the car's right and forward axes) by
    /// `ratio` (0 leaves the angle, 1 holds it fully).
    static float AssistedSteer(float angle, float side, float forward, float ratio);

    /// The share of the engine's pull the top-speed limiter leaves at `ratio` = v / vmax (0..1):
    /// 1 - ratio^kLimiterSharpness.
    static float Limiter(float ratio);

    /// A wheel's spin angle `rotation` after turning by `angle` radians, wrapped within one turn
    /// (as fmod by 2 pi wraps it).
    static float Turned(float rotation, float angle);

    /// Velocity along the body's forward axis relative to `ground` (when it moves), m/s.
    static float ForwardSpeed(const btRigidBody& body, const btCollisionObject* ground);
};

}  // namespace engine
