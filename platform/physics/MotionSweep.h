#pragma once
/// A sphere swept through the world as Bullet's convexSweepTest sweeps it, with one shortcut: a
/// mesh triangle that the sphere's centre stays clear of, along the whole sweep, by more than the
/// distance at which Bullet's time of impact could report a hit is passed over before that test.
/// Continuous collision sweeps each fast body's sphere twice a step, and the sphere (a fifth of
/// the body's thinnest side) rides well above the road: almost every triangle whose bounds meet
/// the sweep's is such a triangle, and its exact test costs far more than the plane test that
/// settles it.
///
/// Everything else is Bullet's own, in its order: the broadphase's walk, the filter of the result
/// callback, each object's query, the triangles of a mesh's tree. So the hits, and which of equal
/// hits wins, are the same as convexSweepTest's.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btBroadphaseInterface;
class btDispatcher;
class btSphereShape;

namespace engine {

class MotionSweep {
public:
    /// Sweeps `sphere` from `from` to `to` through the objects of `broadphase`, reporting to
    /// `result` as btCollisionWorld::convexSweepTest does.
    static void Sweep(btBroadphaseInterface& broadphase, const btSphereShape& sphere, const btTransform& from,
                      const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                      btScalar allowedPenetration = 0);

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
};

}  // namespace engine
