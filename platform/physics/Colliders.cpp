// The shape builders of the simple colliders (box, sphere, capsule, cylinder).
#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

// NaN and infinity fail along with zero and negatives, so this one test covers both bad setter
// input and scaled sizes that collapse or overflow.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

glm::vec3 Abs(const glm::vec3& v) { return glm::vec3(std::abs(v.x), std::abs(v.y), std::abs(v.z)); }

float MaxAxis(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

// A refused size leaves the old one in force and rebuilds nothing.
bool BoxCollider::SetSize(const glm::vec3& size) {
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
        log::Error("Box collider size rejected on {}", GetGameObject().Name());
        return false;
    }
    size_ = size;
    Rebuild();
    return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale, bool) const {
    // Bullet takes half extents, and a mirrored scale must not turn them negative: size (2, 1, 4)
    // at scale (1, -2, 1) gives (1, 1, 2).
    glm::vec3 half = size_ * Abs(scale) * 0.5f;
    // A zero scale on any axis yields no shape, so callers must expect null.
    if (!Positive(half.x) || !Positive(half.y) || !Positive(half.z)) return nullptr;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

bool SphereCollider::SetRadius(float radius) {
    if (!Positive(radius)) {
        log::Error("Sphere collider radius rejected on {}", GetGameObject().Name());
        return false;
    }
    radius_ = radius;
    Rebuild();
    return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale, bool) const {
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, -3, 2) becomes
    // 1.5.
    float r = radius_ * MaxAxis(scale);
    return Positive(r) ? std::make_unique<btSphereShape>(r) : nullptr;
}

bool CapsuleCollider::SetShape(float radius, float height, int direction) {
    // The axis check also protects CreateShape, which indexes the scale vector with it.
    if (!Positive(radius) || !Positive(height) || direction < 0 || direction > 2) {
        log::Error("Capsule collider shape rejected on {}", GetGameObject().Name());
        return false;
    }
    radius_ = radius;
    height_ = height;
    direction_ = direction;
    Rebuild();
    return true;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale, bool) const {
    glm::vec3 s = Abs(scale);
    float along = s[direction_];
    // The cross-section stays round: the larger scale of the two other axes sets the radius.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * across;
    float h = height_ * along;
    if (!Positive(r) || !Positive(h)) return nullptr;
    if (cylinder_) {
        btVector3 half(r, r, r);
        half[direction_] = h * 0.5f;
        if (direction_ == 0) return std::make_unique<btCylinderShapeX>(half);
        if (direction_ == 2) return std::make_unique<btCylinderShapeZ>(half);
        return std::make_unique<btCylinderShape>(half);
    }
    // Bullet adds the round caps to the height it is given, so both radii come off first: radius
    // 0.5 and height 2 leave 1. A capsule shorter than its diameter clamps to 0 and becomes a
    // sphere.
    float straight = std::max(0.0f, h - 2.0f * r);
    if (direction_ == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (direction_ == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
