#pragma once
/// Base of the physics layer's colliders (box, sphere, capsule, cylinder, convex,
/// triangle mesh). A solid collider under a Rigidbody (on its object or below it)
/// becomes one part of that body's compound shape; any other collider is a static
/// object of its own, and a trigger is always an object of its own that follows its
/// transform and reports overlaps (OnTriggerEnter/Exit) instead of pushing.
///
/// Units: metres; friction is a Coulomb coefficient (1 by default, read by tyres too).
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Collider.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsOwner.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

class PhysicsCollider : public Collider, public PhysicsOwner, private TransformWatcher {
public:
    PhysicsCollider();
    ~PhysicsCollider() override;

    bool IsTrigger() const override { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape from the object's origin, local metres.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    SurfaceKind Surface() const override { return surface_; }
    void SetSurface(SurfaceKind kind) { surface_ = kind; }

    /// The shape in the collider's own space (before Center), scaled by `scale`;
    /// nullptr when the settings describe no usable shape. `forDynamicBody` asks for
    /// a shape a moving body can use (meshes become convex hulls).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool forDynamicBody) const = 0;

    /// The body this collider is a part of, or nullptr.
    Rigidbody* AttachedRigidbody() const { return attached_.Get(); }
    /// What contacts and ignore rules see: the attached body, or this collider.
    PhysicsOwner& Owner();

    // PhysicsOwner (as a static or trigger object of its own)
    GameObject* OwnerObject() override { return &GetGameObject(); }
    Collider* ColliderOfPart(int) override { return this; }
    Rigidbody* Body() override { return isTrigger_ ? attached_.Get() : nullptr; }
    bool IsTriggerVolume() const override { return isTrigger_; }
    int PhysicsLayer() const override;
    void SyncToPhysics() override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Re-registers after a shape setting changed.
    void Rebuild();

private:
    void Register();
    void Unregister();
    void SyncPose();
    void OnWorldPoseChanged() override;
    void OnLayerChanged() override;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float friction_ = 1.0f;
    SurfaceKind surface_ = SurfaceKind::Hard;
    Handle<Rigidbody> attached_;
    bool registered_ = false;
    int lastLayer_ = -1;
    /// Whether the transform may have moved since its pose was last handed to the physics world
    /// (the transform tells the collider, which watches it while it has an object of its own).
    bool poseStale_ = false;
    std::shared_ptr<PhysicsWorld> world_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

}  // namespace engine
