#pragma once
/// Plain per-wheel data of the vehicle model: what a wheel is (WheelSetup, set by
/// the wheel collider and the controller) and what it is doing (WheelState, written
/// by VehicleDynamics every physics step). Units: metres, seconds, newtons, radians.
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Handle.h"
#include "platform/physics/PhysicsOwner.h"

class btCollisionObject;

namespace engine {

/// The suspension spring of a wheel.
struct SuspensionSpring {
    float spring = 50000.0f;      ///< stiffness, N/m
    float damper = 4500.0f;       ///< damping, N·s/m
    float targetPosition = 0.5f;  ///< travel fraction (0 fully extended, 1 compressed) where the spring is relaxed
};

struct WheelSetup {
    glm::vec3 mount{0.0f};            ///< suspension top in body space (relative to the centre of mass), m
    float radius = 0.35f;             ///< m
    float mass = 20.0f;               ///< kg, for the wheel's spin inertia
    float suspensionDistance = 0.3f;  ///< suspension travel, m
    SuspensionSpring spring;
    bool isFront = false;  ///< wheels 0 and 1
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    /// Sweep a sphere of the wheel's radius instead of casting a ray: it also meets kerbs and
    /// steps that lie off the wheel's centre line, at about 3.5 us per wheel against 1 us.
    /// The ray's contact is corrected for the radius on slopes (r / cos of the slope).
    bool sphereCast = false;
};

struct WheelState {
    bool grounded = false;
    glm::vec3 point{0.0f};  ///< ground contact, world space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 center{0.0f};  ///< wheel centre, world space
    const btCollisionObject* ground = nullptr;
    Handle<Collider> groundCollider;  ///< reads null once that collider is gone
    SurfaceKind surface = SurfaceKind::Hard;
    float compression = 0.0f;      ///< m from full extension (above suspensionDistance: on the bump stop)
    float load = 0.0f;             ///< suspension force, N
    float forwardSlip = 0.0f;      ///< longitudinal slip, normalised (1 = peak of the tyre curve)
    float sidewaysSlip = 0.0f;     ///< lateral slip, normalised
    float combinedSlip = 0.0f;     ///< sqrt of the sum of squares; above 1 the tyre slides
    float slipSpeed = 0.0f;        ///< longitudinal slip speed, m/s
    float angularVelocity = 0.0f;  ///< wheel spin, rad/s (positive rolls forward)
    float rotation = 0.0f;         ///< accumulated spin angle, rad
    float steerAngle = 0.0f;       ///< current steer angle, degrees (positive turns right)
};

/// One wheel as the dynamics sees it.
struct WheelSim {
    WheelSetup setup;
    WheelState state;
};

}  // namespace engine
