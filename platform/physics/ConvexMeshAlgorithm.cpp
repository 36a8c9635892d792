#include "platform/physics/ConvexMeshAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

namespace engine {
namespace {

// Added to the reach of the plane test so that the exact test's own tolerance never decides a
// contact the plane test passed over, metres.
constexpr btScalar kPlaneSlack = 0.01f;

}  // namespace

ConvexMeshAlgorithm::ConvexMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      triangles_(info.m_dispatcher1, body0, body1, swapped),
      swapped_(swapped) {}

void ConvexMeshAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* mesh = swapped_ ? body0 : body1;
    if (!convex->getCollisionShape()->isConvex() || !mesh->getCollisionShape()->isConcave()) return;
    const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    const btScalar meshMargin = concave->getMargin();
    result->setPersistentManifold(triangles_.m_manifoldPtr);
    triangles_.setTimeStepAndCounters(meshMargin, dispatchInfo, convex, mesh, result);
    triangles_.Begin(*convex, *mesh, *result, meshMargin);
    triangles_.m_manifoldPtr->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
    concave->processAllTriangles(&triangles_, triangles_.getAabbMin(), triangles_.getAabbMax());
    result->refreshContactPoints();
    triangles_.clearWrapperData();
}

btScalar ConvexMeshAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                                    btManifoldResult*) {
    return 1;
}

void ConvexMeshAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (triangles_.m_manifoldPtr) manifolds.push_back(triangles_.m_manifoldPtr);
}

btCollisionAlgorithm* ConvexMeshAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexMeshAlgorithm));
    return new (memory) ConvexMeshAlgorithm(info, body0, body1, m_swapped);
}

void ConvexMeshAlgorithm::TriangleCallback::Begin(const btCollisionObjectWrapper& convex,
                                                  const btCollisionObjectWrapper& mesh, const btManifoldResult& result,
                                                  btScalar meshMargin) {
    convex_ = static_cast<const btConvexShape*>(convex.getCollisionShape());
    convexToMesh_ = mesh.getWorldTransform().inverse() * convex.getWorldTransform();
    reach_ = convex_->getMargin() + meshMargin + m_manifoldPtr->getContactBreakingThreshold() +
             result.m_closestPointDistanceThreshold + kPlaneSlack;
}

void ConvexMeshAlgorithm::TriangleCallback::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    if (!TestTriangleAgainstAabb2(triangle, getAabbMin(), getAabbMax()) || PlaneSeparates(triangle)) return;
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
}

// A convex shape entirely on one side of a triangle's plane, further from it than contacts
// reach, is that far from the triangle too (the triangle lies in the plane).
bool ConvexMeshAlgorithm::TriangleCallback::PlaneSeparates(const btVector3* triangle) const {
    btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar length = normal.length();
    if (!(length > SIMD_EPSILON)) return false;  // a sliver: the exact test decides
    normal /= length;
    const btMatrix3x3& toMesh = convexToMesh_.getBasis();  // v * M is M's transpose (its inverse) times v
    auto extent = [&](const btVector3& direction) {
        const btVector3 local = convex_->localGetSupportingVertexWithoutMargin(direction * toMesh);
        return normal.dot(convexToMesh_(local) - triangle[0]);
    };
    return extent(-normal) > reach_ || -extent(normal) > reach_;
}

}  // namespace engine
