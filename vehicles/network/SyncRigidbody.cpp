/*
 * Pulls the local copy of a remote vehicle toward the states its owner streams. For each message
 * Accept comes first, because it drops stale ones and records the send times that OwnerJumped
 * needs; Apply then predicts the present pose and either blends toward it or jumps there.
 * HoldIfSilent stops the copy once messages stay away too long, until Accept takes a new one.
 */
#include "vehicles/network/SyncRigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

namespace baton {

// Carries the state forward by the lag, capped at kMaxExtrapolation: within that cap, a velocity
// of 20 and a lag of 0.1 s put it 2 units ahead. A rate near zero skips the turn, whose axis would
// need a division by it.
SyncRigidbody::Pose SyncRigidbody::Predict(const VehicleState& state, float lagSeconds) {
    const float lag = std::clamp(lagSeconds, 0.0f, kMaxExtrapolation);
    Pose pose{state.position + state.velocity * lag, state.rotation};
    const float rate = glm::length(state.angularVelocity);
    if (rate > 1e-6f) {
        // The angular velocity is about world axes, so its turn goes on the left.
        pose.rotation = glm::normalize(glm::angleAxis(rate * lag, state.angularVelocity / rate) * state.rotation);
    }
    return pose;
}

bool SyncRigidbody::Accept(int64_t sentServerTimeMs, double nowSeconds) {
    // Send times must strictly rise: after 1000, both 1000 and 990 are dropped, while 1100 is
    // taken and leaves 1000 as the previous time.
    if (sentServerTimeMs <= lastAppliedMs_) return false;
    previousMs_ = lastAppliedMs_;
    lastAppliedMs_ = sentServerTimeMs;
    lastReceivedAt_ = nowSeconds;
    received_ = true;
    held_ = false;
    return true;
}

float SyncRigidbody::LagSeconds(int64_t sentServerTimeMs, int64_t nowServerMs) {
    // A clock reading of zero or less counts as no lag. The absolute value keeps the lag positive
    // when the send time is ahead of the local reading: sent 1050, now 1000 gives 0.05 s.
    return nowServerMs > 0 ? std::abs(float(nowServerMs - sentServerTimeMs)) / 1000.0f : 0.0f;
}

void SyncRigidbody::Apply(engine::Rigidbody& body, const VehicleState& state, float lagSeconds) {
    // Must be decided before last_ is overwritten, since it compares the new state with the
    // previous one.
    const bool jumped = OwnerJumped(state);
    last_ = state;
    const Pose pose = Predict(state, lagSeconds);
    if (!jumped) return Sync(body, pose.position, pose.rotation, state.velocity, state.angularVelocity);
    body.MovePosition(pose.position);
    body.MoveRotation(pose.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

// Compares the new position with where the last state was heading: from x = 0 at velocity 10, a
// gap of 0.2 s predicts 2, so arriving at 2.5 is off by 0.5, or 0.25 squared. The first state
// never counts as a jump.
bool SyncRigidbody::OwnerJumped(const VehicleState& state) const {
    if (!last_) return false;
    // After a long silence the owner may have gone anywhere by road: no telling a jump.
    const float gap = float(lastAppliedMs_ - previousMs_) / 1000.0f;
    if (gap > kMaxExtrapolation) return false;
    const glm::vec3 offset = state.position - (last_->position + last_->velocity * gap);
    return glm::dot(offset, offset) >= kSqrDistanceTeleport;
}

void SyncRigidbody::Sync(engine::Rigidbody& body, const glm::vec3& position, const glm::quat& rotation,
                         const glm::vec3& velocity, const glm::vec3& angularVelocity) const {
    const glm::vec3 current = body.Position();
    const glm::quat currentRotation = body.Rotation();
    const glm::vec3 offset = position - current;
    const float d2 = glm::dot(offset, offset);
    // Factors of 1 stay in force at the teleport distance and beyond, so the target is the full
    // pose; nearer offsets close by a share, as 4 units at 0.25 move 1.
    float posLerp = 1.0f, rotLerp = 1.0f;
    if (d2 < kSqrDistanceFastLerp) {
        posLerp = factors.slowPos, rotLerp = factors.slowRot;
    } else if (d2 < kSqrDistanceTeleport) {
        posLerp = factors.fastPos, rotLerp = factors.fastRot;
    }
    posLerp = std::clamp(posLerp, 0.0f, 1.0f);
    rotLerp = std::clamp(rotLerp, 0.0f, 1.0f);
    const glm::vec3 next = current + offset * posLerp;
    // The shorter way round: q and -q are the same rotation.
    const glm::quat target = glm::dot(currentRotation, rotation) < 0.0f ? -rotation : rotation;
    // Unlike glm::slerp, glm::mix does not choose the shorter arc itself, so it relies on the sign
    // picked above.
    body.MoveRotation(glm::normalize(glm::mix(currentRotation, target, rotLerp)));
    glm::vec3 newVelocity = velocity;
    if (PathClear(body, next)) {
        body.MovePosition(next);
    } else {
        // With something in between, the body is not moved through it; the offset becomes extra
        // velocity, and physics closes the distance with collisions in force.
        newVelocity += offset * kConvergeRate;
    }
    body.SetVelocity(newVelocity);
    body.SetAngularVelocity(angularVelocity);
}

// Returns true once per silence, at the moment the body is stopped; held_ blocks repeats until
// Accept clears it.
bool SyncRigidbody::HoldIfSilent(engine::Rigidbody& body, double nowSeconds) {
    if (!received_ || held_ || nowSeconds - lastReceivedAt_ <= kMaxExtrapolation) return false;
    held_ = true;
    body.SetVelocity(glm::vec3(0.0f));
    body.SetAngularVelocity(glm::vec3(0.0f));
    return true;
}

bool SyncRigidbody::PathClear(const engine::Rigidbody& body, const glm::vec3& target) {
    const engine::PhysicsWorld* world = body.World();
    if (!world) return true;
    const glm::vec3 from = body.WorldCenterOfMass();
    const glm::vec3 to = from + (target - body.Position());
    const glm::vec3 way = to - from;
    const float distance = glm::length(way);
    if (distance < 1e-4f) return true;
    engine::CastFilter filter;
    // The ray starts at the body's own centre of mass, so without this it could hit the vehicle's
    // own hull.
    filter.ignore = body.Bullet();
    return !world->Raycast(from, way / distance, distance, filter).has_value();
}

}  // namespace baton
