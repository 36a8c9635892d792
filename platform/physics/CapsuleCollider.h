#pragma once
/// A capsule (or, with `SetCylinder(true)`, a cylinder) along one local axis:
/// `Radius` and total `Height` in metres, `Direction` 0 = x, 1 = y, 2 = z.
#include "platform/physics/PhysicsCollider.h"

namespace engine {

class CapsuleCollider : public PhysicsCollider {
public:
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    int Direction() const { return direction_; }
    /// Refused with a log line for non-finite or non-positive sizes or an axis outside 0..2.
    bool SetShape(float radius, float height, int direction);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool forDynamicBody) const override;

protected:
    bool cylinder_ = false;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A cylinder collider: the same settings as a capsule, with flat ends.
class CylinderCollider : public CapsuleCollider {
public:
    CylinderCollider() { cylinder_ = true; }
};

}  // namespace engine
