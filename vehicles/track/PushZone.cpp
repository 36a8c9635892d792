/*
 * Pushes each body the base zone hands over and optionally swings it toward the zone's rotation by
 * a limited angle per step.
 */
#include "vehicles/track/PushZone.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace baton {
namespace {

// Turns `from` toward `to` by at most `maxDegrees`, reaching it when closer.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the absolute dot gives the shorter
    // angle; the clamp keeps rounding above 1 from making acos return NaN.
    float d = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
    float angle = glm::degrees(2.0f * std::acos(d));
    if (angle <= maxDegrees || angle == 0.0f) return to;
    // 90 degrees apart with a 1.8 degree limit gives a fraction of 0.02.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void PushZone::Act(engine::Rigidbody& body, float dt) {
    body.AddForce(GetTransform().Forward() * (force * dt));
    if (applyRotation) body.SetRotation(RotateTowards(body.Rotation(), GetTransform().Rotation(), rotationSpeed * dt));
}

}  // namespace baton
