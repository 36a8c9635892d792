#include "stunts/darts/DartBoardRb.h"

#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace baton {

namespace {

// What the physics world sees of a collider: the body it is a part of, else the collider itself.
// Asked of the object tree rather than of the collider, so it holds for a collider that is not
// shown yet (a neighbouring piece of a board brought up later).
engine::PhysicsOwner* OwnerOf(engine::GameObject& object, engine::PhysicsCollider* collider) {
    if (!(collider && collider->IsTrigger())) {
        if (auto* body = object.GetComponentInParent<engine::Rigidbody>()) return body;
    }
    return collider;
}

}  // namespace

void DartBoardRb::Awake() {
    engine::PhysicsOwner* own = OwnerOf(GetGameObject(), GetComponent<engine::PhysicsCollider>());
    if (!own || !GetScene()) return;
    engine::PhysicsWorld& world = engine::PhysicsScene::WorldOf(*GetScene());
    for (const auto& handle : ignoredColliders) {
        auto* other = dynamic_cast<engine::PhysicsCollider*>(handle.Get());
        if (!other) continue;
        engine::PhysicsOwner* theirs = OwnerOf(other->GetGameObject(), other);
        if (theirs && theirs != own) world.IgnoreCollision(*own, *theirs);
    }
}

void DartBoardRb::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetUseGravity(true);
    isActivated = true;
}

}  // namespace baton
