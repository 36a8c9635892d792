#include "platform/physics/PhysicsCollider.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

PhysicsCollider::PhysicsCollider() = default;

PhysicsCollider::~PhysicsCollider() { Unregister(); }

void PhysicsCollider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild();
}

void PhysicsCollider::SetCenter(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) return;
    center_ = center;
    Rebuild();
}

void PhysicsCollider::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        log::Error("Collider friction rejected: {}", friction);
        return;
    }
    friction_ = friction;
    if (object_) object_->setFriction(friction);
    if (attached_) attached_->MarkShapeDirty();
}

PhysicsOwner& PhysicsCollider::Owner() {
    if (attached_ && !isTrigger_) return *attached_;
    return *this;
}

int PhysicsCollider::PhysicsLayer() const { return GetGameObject().Layer(); }

void PhysicsCollider::OnEnable() { Register(); }

void PhysicsCollider::OnDisable() { Unregister(); }

void PhysicsCollider::Rebuild() {
    if (!registered_) return;
    Unregister();
    Register();
}

void PhysicsCollider::Register() {
    if (registered_ || !GetScene()) return;
    registered_ = true;
    attached_ = GetGameObject().GetComponentInParent<Rigidbody>();  // nearest body above, if any
    if (attached_ && !isTrigger_) {
        attached_->MarkShapeDirty();
        return;
    }
    shape_ = CreateShape(GetTransform().LossyScale(), false);
    if (!shape_) return;  // no shape yet (a mesh collider before SetMesh): joins when one is set
    object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    object_->setFriction(friction_);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    world_ = PhysicsScene::SharedWorldOf(*GetScene());
    GetTransform().Watch(*this);
    poseStale_ = true;
    SyncToPhysics();
    world_->AddObject(*object_, *this);  // asleep for good: its bounds move only when it does (SyncPose)
}

void PhysicsCollider::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (attached_ && !isTrigger_) attached_->MarkShapeDirty();
    attached_.Reset();
    if (object_) GetTransform().Unwatch(*this);
    if (object_ && world_) world_->Remove(*object_);
    object_.reset();
    shape_.reset();
    world_.reset();
}

void PhysicsCollider::SyncToPhysics() {
    if (!object_) return;
    SyncPose();
    int layer = PhysicsLayer();
    if (layer != lastLayer_) {
        lastLayer_ = layer;
        world_->RefreshPairs(*object_);
    }
}

void PhysicsCollider::OnWorldPoseChanged() {
    if (poseStale_) return;  // already waiting for its sync
    poseStale_ = true;
    if (object_ && world_) world_->QueueSync(*object_);
}

// The new layer is handed over (RefreshPairs) at the sync, with the pose.
void PhysicsCollider::OnLayerChanged() {
    if (object_ && world_) world_->QueueSync(*object_);
}

void PhysicsCollider::SyncPose() {
    // Most colliders are the track and its scenery, which never move: their pose is recomputed
    // only when their transform (or an ancestor's) has changed.
    if (!poseStale_) return;
    poseStale_ = false;
    const Transform& t = GetTransform();
    glm::quat q = t.Rotation();
    btTransform pose = bt::ToBt(t.TransformPoint(center_), q);
    if (pose == object_->getWorldTransform()) return;
    object_->setWorldTransform(pose);
    if (object_->getBroadphaseHandle()) world_->Bullet().updateSingleAabb(object_.get());
}

}  // namespace engine
