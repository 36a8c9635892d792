#pragma once
/// A sphere swept through the world as Bullet's convexSweepTest sweeps it, with two shortcuts
/// for triangle meshes. Continuous collision sweeps each fast body's sphere twice a step, and the
/// sphere (a fifth of the body's thinnest side) rides well above the road: almost no triangle
/// whose bounds meet the sweep's can be reached by it.
///
/// A mesh triangle that the sphere's centre stays clear of, along the whole sweep, by more than
/// the distance at which Bullet's time of impact could report a hit is passed over before that
/// test: its exact test costs far more than the plane test that settles it.
///
/// And a mesh's tree is not walked at all when no triangle it could give can be reached: the
/// triangles of a region around the sweep are gathered by one walk and kept, and a sweep whose
/// box lies inside a kept region looks only at them. The tree's walk for a box gives only
/// triangles that its walk for any larger box gives, so when none of the region's triangles can
/// be reached, the walk would have given only triangles passed over. Otherwise the tree is walked
/// as Bullet walks it.
///
/// Everything else is Bullet's own, in its order: the broadphase's walk, the filter of the result
/// callback, each object's query, the triangles of a mesh's tree. So the hits, and which of equal
/// hits wins, are the same as convexSweepTest's.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btBroadphaseInterface;
class btBvhTriangleMeshShape;
class btDispatcher;
class btSphereShape;

namespace engine {

class MotionSweep {
public:
    /// How far a gathered region reaches beyond the sweep's box, metres, and how many more of
    /// the sweep's motions ahead (at most kMostLead metres): a body that is swept keeps on its
    /// way, fast.
    static constexpr btScalar kPad = 1.0f;
    static constexpr btScalar kLead = 8.0f;
    static constexpr btScalar kMostLead = 10.0f;
    /// The most regions kept for a mesh (one for each fast body near it, mostly).
    static constexpr size_t kMostRegions = 16;

    /// Sweeps `sphere` from `from` to `to` through the objects of `broadphase`, reporting to
    /// `result` as btCollisionWorld::convexSweepTest does.
    void Sweep(btBroadphaseInterface& broadphase, const btSphereShape& sphere, const btTransform& from,
               const btTransform& to, btCollisionWorld::ConvexResultCallback& result, btScalar allowedPenetration = 0);
    /// Drops what is kept of `object`, which leaves the world.
    void Forget(const btCollisionObject& object) { meshes_.erase(&object); }
    /// How many regions were gathered (each gathering walks a mesh's tree).
    int Gatherings() const { return gatherings_; }

    /// The closest hit of a body's own motion, by the rules Bullet's dynamics world sweeps with
    /// (its btClosestNotMeConvexResultCallback, copied here as Bullet keeps it out of its
    /// headers): not the body itself, nor an object it does not respond to, nor one it moves away
    /// from.
    class ClosestOther : public btCollisionWorld::ClosestConvexResultCallback {
    public:
        ClosestOther(const btCollisionObject* me, const btVector3& from, const btVector3& to, btDispatcher* dispatcher);

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;
        bool needsCollision(btBroadphaseProxy* proxy) const override;

        /// A hit counts only where the motion heads into it by more than this (the motion along
        /// the hit's normal below its negative).
        btScalar allowedPenetration = 0;

    private:
        const btCollisionObject* me_;
        btDispatcher* dispatcher_;
    };

private:
    class Walk;
    class MeshCast;

    /// A triangle of a mesh, in the mesh's space, with its bounds and its largest coordinate.
    struct Triangle {
        btVector3 v[3];
        btVector3 lo, hi;
        btScalar largest;
        explicit Triangle(const btVector3* v);
    };

    /// The triangles a walk of the mesh's tree over `lo`..`hi` (mesh space) gave, in its order.
    struct Region {
        btVector3 lo, hi;
        std::vector<Triangle> triangles;
        uint64_t lastUse = 0;
        bool Holds(const btVector3& boxLo, const btVector3& boxHi) const;
    };

    /// A kept region of `mesh` (of `object`) holding the box `lo`..`hi`, gathered if none does,
    /// reaching ahead along `motion`.
    const Region& RegionAround(const btCollisionObject& object, const btBvhTriangleMeshShape& mesh, const btVector3& lo,
                               const btVector3& hi, const btVector3& motion);

    // The regions kept for a mesh object, valid while it has the same shape at the same scale.
    struct Mesh {
        const btCollisionShape* shape = nullptr;
        btVector3 scaling{1, 1, 1};
        std::vector<Region> regions;
    };
    Region& Gather(Mesh& kept, const btBvhTriangleMeshShape& mesh, btVector3 lo, btVector3 hi, const btVector3& motion);

    std::unordered_map<const btCollisionObject*, Mesh> meshes_;
    uint64_t uses_ = 0;
    int gatherings_ = 0;
};

}  // namespace engine
