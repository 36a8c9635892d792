#pragma once
/// A box collider; `Size` is the full edge length on each local axis, metres.
#include "platform/physics/PhysicsCollider.h"

namespace engine {

class BoxCollider : public PhysicsCollider {
public:
    const glm::vec3& Size() const { return size_; }
    /// Refused with a log line unless every edge is a finite length above zero.
    bool SetSize(const glm::vec3& size);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool forDynamicBody) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
