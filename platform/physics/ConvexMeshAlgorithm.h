#pragma once
/// Contacts between a convex shape (a car's hull, a box, a sphere) and a triangle mesh (the
/// road, the ground, the barriers), as Bullet's own convex-concave algorithm makes them, with
/// one shortcut: a triangle whose plane keeps the convex shape further away than contacts are
/// kept is passed over before the exact distance test. A car rides on its wheels, so most
/// triangles under and beside its body are such triangles, and the exact test of each one
/// costs far more than the plane test.
///
/// Registered by PhysicsWorld for every convex shape type against btBvhTriangleMeshShape.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

class btConvexShape;

namespace engine {

class ConvexMeshAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, bool swapped);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    /// Only continuous dispatch asks for a time of impact; the world steps discretely (its bodies
    /// sweep through btDiscreteDynamicsWorld's own convex casts), so this reports none.
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Creates the algorithm for a pair whose first shape is the convex one (`swapped`: the mesh).
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    /// Bullet's per-triangle contact test behind the plane test.
    class TriangleCallback : public btConvexTriangleCallback {
    public:
        using btConvexTriangleCallback::btConvexTriangleCallback;
        /// Takes note of the pair's shapes and poses before its triangles are visited.
        void Begin(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                   const btManifoldResult& result, btScalar meshMargin);
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;

    private:
        /// Whether the triangle's plane holds the convex shape beyond contact distance.
        bool PlaneSeparates(const btVector3* triangle) const;

        const btConvexShape* convex_ = nullptr;
        btTransform convexToMesh_;  // the convex shape's space into the mesh's
        btScalar reach_ = 0;        // margins plus the distance up to which contacts are kept
    };

    TriangleCallback triangles_;
    bool swapped_;
};

}  // namespace engine
