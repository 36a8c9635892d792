#include "stunts/targets/RunUpDriver.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Rigidbody.h"
#include "vehicles/input/IVehicle.h"

namespace baton {

namespace {

// Steering per metre off the line, per m/s drifting across it, and per unit of the nose pointing
// across it: firm enough to come back to the line within a car length or two, soft enough not to
// weave at 40 m/s.
constexpr float kPerMetre = 0.15f;
constexpr float kPerDrift = 0.08f;
constexpr float kPerHeading = 1.5f;

glm::vec3 RightOf(float heading) {
    return glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f)) * glm::vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace

float RunUpDriver::OffLine(const glm::vec3& position) const {
    return glm::dot(position - origin, RightOf(heading)) - offset;
}

std::optional<Pedals> RunUpDriver::ReadPedals() const {
    IVehicle* vehicle = Target();
    engine::Rigidbody* body = vehicle ? vehicle->CachedRigidbody() : nullptr;
    if (!body) return std::nullopt;
    const glm::vec3 right = RightOf(heading);
    const float across = glm::dot(body->Velocity(), right);
    const float noseAcross = glm::dot(body->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f), right);
    Pedals p;
    p.forward = 1.0f;
    p.steer =
        std::clamp(-kPerMetre * OffLine(body->Position()) - kPerDrift * across - kPerHeading * noseAcross, -1.0f, 1.0f);
    return p;
}

}  // namespace baton
