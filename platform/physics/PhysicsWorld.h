#pragma once
/// One Bullet dynamics world: gravity, the 32-layer collision matrix, pairs of
/// owners that ignore each other, ray and sphere casts with layer masks, and one
/// fixed step at a time with contact and trigger notifications.
///
/// Ownership: the world owns Bullet's broadphase, dispatcher and solver; it does
/// not own collision objects (their Rigidbody / collider components do and must
/// Remove them before they die). Units: metres, seconds, kilograms, newtons.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class btCollisionObject;
class btVector3;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsOwner;
class TriangleCache;

/// Every layer in a mask.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

/// The nearest surface a cast met.
struct PhysicsHit {
    glm::vec3 point{0.0f};  ///< world space, metres
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;  ///< along the cast from its origin, metres
    PhysicsOwner* owner = nullptr;
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;
};

/// Options of a cast. Triggers are skipped unless asked for.
struct CastFilter {
    uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
    const btCollisionObject* ignore = nullptr;  ///< typically the caster's own body
};

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    /// Something that acts on bodies once per step before the solver (vehicles).
    using StepListener = std::function<void(float dt)>;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances exactly one step of `dt` seconds: syncs static and kinematic objects,
    /// runs step listeners, simulates, writes poses back, then reports contacts.
    void Step(float dt);

    /// Moves every static, trigger and kinematic object to its transform now, so casts
    /// made before the next step see objects that were just moved.
    void SyncTransforms();

    void SetGravity(const glm::vec3& g);  ///< m/s², default (0, -9.81, 0)
    glm::vec3 Gravity() const;

    /// Whether objects on layers a and b collide (symmetric; all pairs collide by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    /// Stops (or restores) contacts between two owners.
    void IgnoreCollision(PhysicsOwner& a, PhysicsOwner& b, bool ignore = true);
    bool IsIgnored(const PhysicsOwner& a, const PhysicsOwner& b) const;

    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      const CastFilter& filter = {}) const;
    /// The objects whose bounds overlap the box `lo`..`hi` and that `filter` lets casts meet:
    /// the search of the world done once for several casts that stay inside the box. The resting
    /// objects around a caster's (filter.ignore's) last box are kept, so that a caster whose box
    /// moves a little at a time gets the same objects, in the same order, at far less cost.
    std::vector<const btCollisionObject*> Overlapping(const glm::vec3& lo, const glm::vec3& hi,
                                                      const CastFilter& filter) const;
    /// Raycast among `candidates` (Overlapping of a box that holds the whole ray) instead of the
    /// whole world: the same nearest hit. `likely` (the object last hit, say) is tried first,
    /// so that the others are tried only up to its hit. The meshes `triangles` holds are tested
    /// against its triangles instead of through their trees.
    std::optional<PhysicsHit> RaycastAmong(const std::vector<const btCollisionObject*>& candidates,
                                           const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           const btCollisionObject* likely = nullptr,
                                           const TriangleCache* triangles = nullptr) const;
    /// Whether `filter` lets a cast meet `object`, and the hit a cast makes on it: for casts made
    /// through Bullet's world by other routines (MeshRaycast).
    static bool Meets(const CastFilter& filter, const btCollisionObject* object);
    static PhysicsHit HitOn(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                            float distance, int part);
    /// Sweeps a sphere of `radius` metres; the hit point is where the sphere touches.
    std::optional<PhysicsHit> SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance, const CastFilter& filter = {}) const;

    void AddBody(btRigidBody& body, PhysicsOwner& owner);
    /// A static object (any but a body) is put to sleep: the world no longer refreshes its bounds,
    /// and its owner refreshes them (updateSingleAabb) whenever it moves the object. Its owner is
    /// synced (SyncToPhysics) only after it asked for it with QueueSync.
    void AddObject(btCollisionObject& object, PhysicsOwner& owner);
    /// Has the owner of a static object synced before the next step or cast sync (it moved, or
    /// the layer of its OwnerObject() changed).
    void QueueSync(const btCollisionObject& object);
    /// Removes a body or object; pending notifications that involve it are dropped.
    void Remove(btCollisionObject& object);
    /// Re-filters an object's pairs after its layer or ignore list changed.
    void RefreshPairs(btCollisionObject& object);

    /// Listeners run in the order added; the returned id removes one.
    int AddStepListener(StepListener listener);
    void RemoveStepListener(int id);

    btDiscreteDynamicsWorld& Bullet() { return *world_; }

private:
    struct Impl;
    /// Syncs the static objects that need it and every body; returns the bodies' owners.
    std::vector<PhysicsOwner*> SyncOwners();
    void DispatchContacts();

    std::unique_ptr<Impl> impl_;
    btDiscreteDynamicsWorld* world_ = nullptr;
};

}  // namespace engine
