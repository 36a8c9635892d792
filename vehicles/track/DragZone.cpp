/*
 * Applies one quadratic slowdown formula to both linear and angular velocity.
 */
#include "vehicles/track/DragZone.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/physics/Rigidbody.h"

namespace baton {
namespace {

glm::vec3 Slowed(const glm::vec3& v, float coefficient) {
    float length = glm::length(v);
    if (length < 1e-5f) return v;
    // At speed 20 and coefficient 0.001 the loss is 0.001 x 400 = 0.4; the cap at the full length
    // prevents reversal.
    float amount = std::clamp(coefficient * length * length, 0.0f, length);
    return v - v / length * amount;
}

}  // namespace

void DragZone::Act(engine::Rigidbody& body, float) {
    body.SetVelocity(Slowed(body.Velocity(), drag * 0.01f));
    body.SetAngularVelocity(Slowed(body.AngularVelocity(), angDrag));
}

}  // namespace baton
