/*
 * Recovers the engine owner from a Bullet object's user pointer, and by default routes contact
 * begin and end to the owner's object, dropping them when it has none.
 */
#include "platform/physics/PhysicsOwner.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/ContactRouting.h"

namespace engine {

// The user pointer must be stored as a PhysicsOwner*: a PhysicsCollider* may differ in address,
// since Collider is its first base.
PhysicsOwner* PhysicsOwner::Of(const btCollisionObject* object) {
    return object ? static_cast<PhysicsOwner*>(object->getUserPointer()) : nullptr;
}

void PhysicsOwner::OnContactBegin(PhysicsOwner& other, Collider* theirs, const std::vector<ContactPointData>& points,
                                  const glm::vec3& relativeVelocity) {
    if (GameObject* target = OwnerObject()) RouteContactBegin(*target, *this, other, theirs, points, relativeVelocity);
}

void PhysicsOwner::OnContactEnd(PhysicsOwner& other, Collider* theirs) {
    if (GameObject* target = OwnerObject()) RouteContactEnd(*target, *this, other, theirs);
}

}  // namespace engine
