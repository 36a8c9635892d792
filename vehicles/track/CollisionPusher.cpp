/*
 * Turns a body about an axis and pushes rigid bodies that collide with it. Start records the
 * rotation that FixedUpdate builds on, so it has to run first. OnCollisionEnter is independent of
 * that state and gets its direction from PushDirection.
 */
#include "vehicles/track/CollisionPusher.h"

#include <glm/geometric.hpp>

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace baton {
namespace {

glm::quat LookAlong(const glm::vec3& forward) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(glm::vec3(0, 1, 0), z);
    // A vertical forward makes the cross product vanish, and normalising it would give NaN, so
    // world x stands in.
    if (glm::length(x) < 1e-5f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

}  // namespace

void CollisionPusher::Start() {
    if (engine::Rigidbody* body = rb.Get()) startRot_ = body->Rotation();
}

void CollisionPusher::FixedUpdate() {
    time_ += engine::Time::FixedDeltaTime();
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    const engine::GameObject* frame = axisTransform.Get();
    glm::vec3 worldAxis = frame ? frame->GetTransform().TransformDirection(axis) : axis;
    if (glm::length(worldAxis) < 1e-6f) return;
    // The angle comes from total time, not from the previous rotation, so quaternion rounding does
    // not pile up: 90 degrees per second after 2 s gives 180.
    glm::quat turn = glm::angleAxis(glm::radians(rotationSpeed * time_), glm::normalize(worldAxis));
    body->MoveRotation(turn * startRot_);
}

glm::vec3 CollisionPusher::PushDirection(const glm::vec3& normal) const {
    glm::quat r = LookAlong(GetTransform().Forward());
    // Only the sideways part of the reversed normal survives. With x = 1 the push (1, 0.5, 0)
    // normalises to about (0.89, 0.45, 0); with x = 0 it points straight along local up.
    float x = (glm::inverse(r) * -normal).x;
    glm::vec3 local(x, 0.5f, 0.0f);
    return r * glm::normalize(local);
}

void CollisionPusher::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty() || !collision.gameObject) return;
    auto* other = collision.gameObject->GetComponentInParent<engine::Rigidbody>();
    if (!other) return;
    const engine::ContactPoint& first = collision.contacts.front();
    other->AddForceAtPosition(PushDirection(first.normal) * force, first.point, engine::ForceMode::VelocityChange);
}

}  // namespace baton
