#pragma once
// One contact between two bodies, as passed to OnCollisionEnter/Exit. The
// pointers are valid for the duration of the callback only; keep a Handle to
// hold on to the other object.

#include <glm/vec3.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;

struct ContactPoint {
    /// World position of the contact, metres.
    glm::vec3 point{0.0f};
    /// World contact normal, pointing from the other body towards this one (unit length).
    glm::vec3 normal{0.0f};
    /// Penetration depth, metres (negative while overlapping).
    float separation = 0.0f;
};

struct Collision {
    /// The collider of the other body.
    Collider* collider = nullptr;
    /// The scene object of the other collider.
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;
    /// Velocity of the other body relative to this one, m/s.
    glm::vec3 relativeVelocity{0.0f};
    /// Total impulse applied to resolve the contact, N*s.
    glm::vec3 impulse{0.0f};
};

}  // namespace engine
