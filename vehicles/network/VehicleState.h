#pragma once
/// One message of a race vehicle's state stream: what its owner sends every stream tick
/// and every other client pulls its copy toward. On the wire it is eight values in this
/// order: position (vector), rotation (quaternion x, y, z, w), velocity (vector, m/s),
/// angular velocity (vector, rad/s), then steer, throttle, brake and handbrake (floats).
#include "platform/net/protocol/Value.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>

namespace baton {

class IVehicle;

struct VehicleState {
    static constexpr float kMaxCoordinate = 100000.0f;  ///< metres from the origin on any axis
    static constexpr float kMaxSpeed = 1000.0f;         ///< m/s and rad/s

    glm::vec3 position{0.0f};  ///< world, metres
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};         ///< m/s
    glm::vec3 angularVelocity{0.0f};  ///< rad/s, world axes
    float steer = 0.0f;
    float throttle = 0.0f;
    float brake = 0.0f;
    float handbrake = 0.0f;

    /// The state of `vehicle`'s rigid body and inputs; nothing when it has no body yet.
    static std::optional<VehicleState> Of(const IVehicle& vehicle);

    engine::net::ValueArray ToValues() const;
    /// Nothing (and the reason in `error`) unless `values` are the eight values above with
    /// their types, every number finite, the rotation of non-zero length and the pose and
    /// speeds within the bounds below; a message from another client is never trusted to be
    /// well formed. The inputs are clamped to their ranges (steer and throttle -1..1, brake
    /// and handbrake 0..1).
    static std::optional<VehicleState> FromValues(const engine::net::ValueArray& values, std::string* error = nullptr);

    /// Writes the four inputs to `vehicle` (steer, throttle, brake, handbrake).
    void ApplyInputs(IVehicle& vehicle) const;
};

}  // namespace baton
