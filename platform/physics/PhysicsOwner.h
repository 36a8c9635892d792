#pragma once
/// The link from a Bullet collision object back to the engine: every collision
/// object the physics world holds carries a PhysicsOwner in its user pointer.
/// Rigidbody owns the object of a moving body (a compound of its colliders);
/// a collider without a rigidbody owns its own static or trigger object.
#include <vector>

#include <glm/vec3.hpp>

class btCollisionObject;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// How hard a surface is (soft ground: grass, sand; drift scoring counts hard ground only).
enum class SurfaceKind { Hard = 0, Soft = 1 };

/// One contact point of a touching pair, world space, metres.
struct ContactPointData {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   ///< unit, pointing from the other object toward this one
    float separation = 0.0f;  ///< negative when penetrating, metres
};

class PhysicsOwner {
public:
    virtual ~PhysicsOwner() = default;
    /// The object whose components receive contact and trigger callbacks.
    virtual GameObject* OwnerObject() = 0;
    /// The collider behind a part of the shape (the compound child index, or -1).
    virtual Collider* ColliderOfPart(int part) = 0;
    /// The moving body, or nullptr for a static or trigger collider.
    virtual Rigidbody* Body() { return nullptr; }
    /// True for trigger volumes: overlaps are reported, nothing is pushed.
    virtual bool IsTriggerVolume() const { return false; }
    /// The kind of surface this owner's colliders present to wheels.
    virtual SurfaceKind Surface() const { return SurfaceKind::Hard; }
    /// Layer 0..31 used by the collision matrix and by cast masks.
    virtual int PhysicsLayer() const = 0;

    /// Copies the engine transform onto the Bullet object (static, kinematic, triggers).
    virtual void SyncToPhysics() {}
    /// Copies the simulated pose back onto the engine transform (dynamic bodies).
    virtual void SyncFromPhysics() {}

    /// Contact (or trigger overlap) with `other` began / ended this step. `theirs` is the
    /// other side's collider (nullptr for an unknown part). By default the callbacks go to
    /// the components of OwnerObject() (see ContactRouting.h).
    virtual void OnContactBegin(PhysicsOwner& other, Collider* theirs, const std::vector<ContactPointData>& points,
                                const glm::vec3& relativeVelocity);
    virtual void OnContactEnd(PhysicsOwner& other, Collider* theirs);

    static PhysicsOwner* Of(const btCollisionObject* object);
};

}  // namespace engine
