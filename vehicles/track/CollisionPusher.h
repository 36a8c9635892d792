#pragma once
/// A rotating arm or paddle: turns its body `rb` (a kinematic physics move) by
/// rotationSpeed x time degrees about `axis` taken in axisTransform's space, from the
/// rotation it had at start, and flings what it hits: up and sideways in the pusher's
/// frame, a velocity change of `force` m/s at the first contact point, mass ignored.
/// Put it on the object of `rb` so it hears that body's collisions.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Rigidbody;
}

namespace baton {

class CollisionPusher : public engine::Component {
public:
    engine::Handle<engine::GameObject> axisTransform;
    engine::Handle<engine::Rigidbody> rb;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    float rotationSpeed = 90.0f;  ///< degrees per second
    float force = 10000.0f;

    /// The push given to something hit with contact normal `normal` (pointing from it toward the pusher).
    glm::vec3 PushDirection(const glm::vec3& normal) const;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    float time_ = 0.0f;
    glm::quat startRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace baton
