/*
 * Flies the airplane by writing its body's velocities in each physics step. Awake caches the body,
 * Start may move its centre of mass, and FixedUpdate hands the fixed step to Fly. Fly turns the
 * stored inputs and the camera heading into pitch, yaw and bank, then eases the velocity towards
 * the nose direction.
 */
#include "vehicles/airplane/PlaneController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace baton {
namespace {

constexpr float kDeg = 0.017453292f;
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// The rotation whose forward (+z) is `forward` and whose up leans to world up;
// the identity for a zero or vertical direction.
glm::quat LookRotation(const glm::vec3& forward) {
    if (glm::length(forward) < 1e-5f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(kUp, z);
    if (glm::length(x) < 1e-5f) return glm::quat(1, 0, 0, 0);
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

// Degrees between two vectors; zero when either is (nearly) zero.
float Angle(const glm::vec3& a, const glm::vec3& b) {
    double lengths = double(glm::length(a)) * double(glm::length(b));
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    double c = std::clamp(double(glm::dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 57.29577951308232);
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    glm::vec3 d = to - from;
    float length = glm::length(d);
    return length <= maxStep || length == 0.0f ? to : from + d / length * maxStep;
}

}  // namespace

glm::vec3 PlaneController::Forward() const {
    const engine::GameObject* camera = mainCamera.Get();
    return camera ? camera->GetTransform().Forward() : GetTransform().Forward();
}

void PlaneController::Awake() { body_ = GetComponent<engine::Rigidbody>(); }

void PlaneController::Start() {
    if (engine::Rigidbody* body = body_.Get(); body && COM) body->SetCenterOfMass(COM->GetTransform().LocalPosition());
}

void PlaneController::FixedUpdate() { Fly(engine::Time::FixedDeltaTime()); }

void PlaneController::Fly(float dt) {
    engine::Rigidbody* body = body_.Get();
    // A deactivated plane keeps its current velocities; physics carries it on from there.
    if (deactivated_ || !body) return;
    glm::vec3 g = Forward();
    glm::vec3 h(g.x, 0.0f, g.z);
    h = glm::length(h) < 1e-5f ? glm::vec3(0.0f) : glm::normalize(h);
    // The camera's horizontal right: heading (0,0,1) gives (1,0,0). A positive turn about it
    // lowers the nose. It is zero when the camera looks straight up or down, which cancels pitch.
    glm::vec3 side(h.z, 0.0f, -h.x);

    glm::quat rotation = body->Rotation();
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    glm::vec3 pitch = side * throttle_ * rotationSpeed * kDeg * dt;
    float noseUp = glm::dot(f, kUp);
    // Past about 64 degrees of climb or dive (sine 0.9), input that would steepen it further is
    // dropped; input that levels out still works.
    if ((noseUp > 0.9f && throttle_ < 0.0f) || (noseUp < -0.9f && throttle_ > 0.0f)) pitch = glm::vec3(0.0f);

    glm::quat look = LookRotation(-h);
    glm::vec3 local = glm::inverse(look) * (rotation * kUp);
    // The frame looks back along the heading, so its +x is the camera's left. A right-leaning up
    // has negative x, so at full steer the sum reaches zero, and the correction ends, at a 30
    // degree right bank (sine 0.5) when flying level along the heading.
    local.x += steer_ * 0.5f;
    local.z = 0.0f;
    glm::vec3 targetUp = look * local;

    float bank = 0.0f;
    glm::vec3 gn = glm::length(g) > 0.0f ? glm::normalize(g) : g;
    // Bank is corrected only while the camera looks within about 49 degrees of the horizon.
    if (std::abs(glm::dot(gn, kUp)) < 0.75f) {
        bank = Angle(targetUp, kUp);
        if (glm::dot(f, glm::cross(targetUp, kUp)) < 0.0f) bank = -bank;
    }

    glm::vec3 demand = kUp * steer_ * rotationSpeed * kDeg * dt + pitch + f * bank * kDeg * rollSpeed * dt;
    glm::vec3 w = body->AngularVelocity();
    // With rotDampfer at 1 the old angular velocity cancels out, leaving rotSpring * demand.
    body->SetAngularVelocity(w + rotSpring * demand - rotDampfer * w);
    body->SetVelocity(MoveTowards(body->Velocity(), f * forwardSpeed, forwardSpeed * dt));
}

}  // namespace baton
