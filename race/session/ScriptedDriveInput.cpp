#include "race/session/ScriptedDriveInput.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/input/IVehicle.h"

namespace baton {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Signed heading change from `forward` to `want` in the horizontal plane, radians; positive
/// turns right (x right, z forward).
float HeadingError(const glm::vec3& forward, const glm::vec3& want) {
    const float heading = std::atan2(forward.x, forward.z);
    const float aim = std::atan2(want.x, want.z);
    return std::remainder(aim - heading, 2.0f * kPi);
}

}  // namespace

std::optional<Pedals> ScriptedDriveInput::ReadPedals() const {
    IVehicle* vehicle = Target();
    engine::Rigidbody* body = vehicle ? vehicle->CachedRigidbody() : nullptr;
    if (!body) return std::nullopt;
    const glm::vec3 position = body->Position();
    const glm::vec3 forward = body->Rotation() * glm::vec3(0, 0, 1);
    const bool plane = dynamic_cast<const PlaneController*>(vehicle) != nullptr;
    const TrackPath& path = plane ? airplaneRoute : centreLine;
    if (path.Empty()) return std::nullopt;
    if (following != vehicle) {
        following = vehicle;
        Follow(path, position, forward);
    }
    return plane ? FlyPlane(position, forward) : DriveCar(position, forward, vehicle->Speed());
}

void ScriptedDriveInput::Follow(const TrackPath& path, const glm::vec3& position, const glm::vec3& forward) const {
    along = path.Project(position);
    direction = glm::dot(path.DirectionAt(along), forward) >= 0.0f ? 1.0f : -1.0f;
    headwayAlong = along;
    headwaySince = engine::Time::TimeSeconds();
    backUpUntil = -1.0;
}

bool ScriptedDriveInput::BackingUp(double now) const {
    if (now < backUpUntil) return true;
    if (std::abs(along - headwayAlong) > 3.0f) {
        headwayAlong = along;
        headwaySince = now;
    }
    if (now - headwaySince < stuckSeconds) return false;
    engine::log::Info("Scripted driver: no headway for {} s at {:.0f} m along the line; backing up", stuckSeconds,
                      along);
    backUpUntil = now + backUpSeconds;
    headwaySince = backUpUntil;
    return true;
}

Pedals ScriptedDriveInput::DriveCar(const glm::vec3& position, const glm::vec3& forward, float speed) const {
    along = centreLine.ProjectNear(position, along, 40.0f);
    const glm::vec3 target = centreLine.PointAt(along + direction * std::max(9.0f, speed * 0.55f + 4.0f));
    Pedals p;
    p.steer = std::clamp(HeadingError(forward, target - position) * 2.3f, -1.0f, 1.0f);
    if (BackingUp(engine::Time::TimeSeconds())) {
        // Reversing turns the car the other way round: steer against the line to face it again.
        p.steer = -p.steer;
        p.back = 1.0f;
        return p;
    }
    const float allowed = AllowedSpeed();
    p.forward = std::clamp((allowed - speed) * 0.4f, 0.0f, 1.0f);
    p.back = std::clamp((speed - allowed - 1.0f) * 0.3f, 0.0f, 1.0f);
    return p;
}

// The slowest speed a bend of the next 160 m allows, with braking before it.
float ScriptedDriveInput::AllowedSpeed() const {
    constexpr float kLook = 160.0f, kStep = 8.0f;
    float allowed = 1000.0f;
    for (float d = 0.0f; d <= kLook; d += kStep) {
        const glm::vec3 a = centreLine.DirectionAt(along + direction * d);
        const glm::vec3 b = centreLine.DirectionAt(along + direction * (d + 2.0f * kStep));
        const float turn = std::abs(HeadingError(a, b));
        const float curvature = turn / (2.0f * kStep);
        const float bend = curvature > 1e-4f ? std::sqrt(grip / curvature) : 1000.0f;
        allowed = std::min(allowed, std::sqrt(bend * bend + 2.0f * braking * d));
    }
    return std::max(allowed, 8.0f);
}

// Steering is relative to the camera that rides behind the airplane, so the airplane's own
// heading stands in for it; the nose goes down with the forward pedal, up with the back one.
Pedals ScriptedDriveInput::FlyPlane(const glm::vec3& position, const glm::vec3& forward) const {
    along = airplaneRoute.ProjectNear(position, along, 60.0f);
    const glm::vec3 target = airplaneRoute.PointAt(along + direction * 30.0f);
    Pedals p;
    p.steer = std::clamp(HeadingError(forward, target - position) * 2.0f, -1.0f, 1.0f);
    const float climb = std::clamp((target.y - position.y) * 0.1f, -0.5f, 0.5f);
    const float pitchError = climb - forward.y;
    p.forward = std::clamp(-pitchError * 3.0f, 0.0f, 1.0f);
    p.back = std::clamp(pitchError * 3.0f, 0.0f, 1.0f);
    return p;
}

}  // namespace baton
