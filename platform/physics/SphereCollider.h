#pragma once
/// A sphere collider of `Radius` metres (scaled by the largest axis of the object's scale).
#include "platform/physics/PhysicsCollider.h"

namespace engine {

class SphereCollider : public PhysicsCollider {
public:
    float Radius() const { return radius_; }
    bool SetRadius(float radius);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool forDynamicBody) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
