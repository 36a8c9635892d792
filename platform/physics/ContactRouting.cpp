/*
 * Delivers one physics contact to the components of a single object, as a trigger or a collision
 * callback. Begin and end take the same path: settle which collider was touched, let the trigger
 * check pick the kind of callback, then send it. Both must choose alike for an enter to be matched
 * by its exit.
 */
#include "platform/physics/ContactRouting.h"

#include "platform/core/Collider.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {

Collider* ResolveOther(PhysicsOwner& other, Collider* theirs) {
    if (theirs) return theirs;
    return other.ColliderOfPart(0);
}

Collision MakeCollision(Collider* theirs, PhysicsOwner& other, const std::vector<ContactPointData>& points,
                        const glm::vec3& relativeVelocity) {
    Collision c;
    c.collider = theirs;
    // With no collider resolved, the owner still names the object that was hit.
    c.gameObject = theirs ? &theirs->GetGameObject() : other.OwnerObject();
    for (const auto& p : points) c.contacts.push_back({p.point, p.normal, p.separation});
    // The other body's velocity relative to this one.
    c.relativeVelocity = -relativeVelocity;
    return c;
}

bool IsTriggerPair(const PhysicsOwner& a, const PhysicsOwner& b) { return a.IsTriggerVolume() || b.IsTriggerVolume(); }

}  // namespace

void RouteContactBegin(GameObject& target, PhysicsOwner& self, PhysicsOwner& other, Collider* theirs,
                       const std::vector<ContactPointData>& points, const glm::vec3& relativeVelocity) {
    theirs = ResolveOther(other, theirs);
    if (IsTriggerPair(self, other)) {
        // Trigger callbacks take a collider by reference, so without one nothing is sent.
        if (theirs) target.SendTriggerEnter(*theirs);
        return;
    }
    target.SendCollisionEnter(MakeCollision(theirs, other, points, relativeVelocity));
}

void RouteContactEnd(GameObject& target, PhysicsOwner& self, PhysicsOwner& other, Collider* theirs) {
    theirs = ResolveOther(other, theirs);
    if (IsTriggerPair(self, other)) {
        if (theirs) target.SendTriggerExit(*theirs);
        return;
    }
    // An exit carries no contact points and zero velocity.
    target.SendCollisionExit(MakeCollision(theirs, other, {}, glm::vec3(0.0f)));
}

}  // namespace engine
