#include "platform/physics/ConvexMeshAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

namespace engine {
namespace {

// Added to the reach of the plane test so that the exact test's own tolerance never decides a
// contact the plane test passed over, metres.
constexpr btScalar kPlaneSlack = 0.01f;
// Added again before the bound of the shape's box alone decides a triangle, so that rounding
// never lets the bound pass over a triangle the exact plane test would keep, metres.
constexpr btScalar kBoundSlack = 0.001f;
// How far the box the triangles are gathered over reaches beyond the convex shape's, metres, and
// how many steps of the shape's last motion it reaches ahead besides (at most kGatherAheadMax).
constexpr btScalar kGatherPad = 0.5f;
constexpr btScalar kGatherAheadSteps = 8.0f;
constexpr btScalar kGatherAheadMax = 8.0f;

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
    return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
           hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

template <class Add>
struct Collect : btTriangleCallback {
    Collect(const btVector3& lo, const btVector3& hi, Add add) : lo(lo), hi(hi), add(add) {}
    void processTriangle(btVector3* triangle, int part, int index) override {
        if (TestTriangleAgainstAabb2(triangle, lo, hi)) add(triangle, part, index);
    }
    btVector3 lo, hi;
    Add add;
};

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
    near_.Visit(*concave, triangles_.getAabbMin(), triangles_.getAabbMax(), triangles_);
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
    boxReady_ = false;
}

// The box of the shape without its margin, as the plane test measures the shape: its furthest
// points along its own axes (a hull's are among its few points, read directly).
void ConvexMeshAlgorithm::TriangleCallback::MeasureBox() {
    btVector3 lo, hi;
    const auto* hull = convex_->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE
                           ? static_cast<const btConvexHullShape*>(convex_)
                           : nullptr;
    if (hull && hull->getNumPoints() > 0) {
        lo = hi = hull->getScaledPoint(0);
        for (int i = 1; i < hull->getNumPoints(); ++i) {
            const btVector3 p = hull->getScaledPoint(i);
            lo.setMin(p);
            hi.setMax(p);
        }
    } else {
        static const btVector3 kAxes[6] = {btVector3(1, 0, 0),  btVector3(0, 1, 0),  btVector3(0, 0, 1),
                                           btVector3(-1, 0, 0), btVector3(0, -1, 0), btVector3(0, 0, -1)};
        btVector3 furthest[6];
        convex_->batchedUnitVectorGetSupportingVertexWithoutMargin(kAxes, furthest, 6);
        hi = btVector3(furthest[0].x(), furthest[1].y(), furthest[2].z());
        lo = btVector3(furthest[3].x(), furthest[4].y(), furthest[5].z());
    }
    boxCenter_ = convexToMesh_((lo + hi) * btScalar(0.5));
    boxHalf_ = ((hi - lo) * btScalar(0.5)).absolute();
    boxReady_ = true;
}

void ConvexMeshAlgorithm::TriangleCallback::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    if (!TestTriangleAgainstAabb2(triangle, getAabbMin(), getAabbMax()) || PlaneSeparates(triangle)) return;
    btConvexTriangleCallback::processTriangle(triangle, partId, triangleIndex);
}

// A convex shape entirely on one side of a triangle's plane, further from it than contacts
// reach, is that far from the triangle too (the triangle lies in the plane).
bool ConvexMeshAlgorithm::TriangleCallback::PlaneSeparates(const btVector3* triangle) {
    btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar length = normal.length();
    if (!(length > SIMD_EPSILON)) return false;  // a sliver: the exact test decides
    normal /= length;
    const btMatrix3x3& toMesh = convexToMesh_.getBasis();  // v * M is M's transpose (its inverse) times v
    // The shape lies inside its box: a box clear of the plane holds the shape clear of it.
    if (!boxReady_) MeasureBox();
    const btVector3 axes = (normal * toMesh).absolute();
    const btScalar boxReach = axes.dot(boxHalf_);
    const btScalar centre = normal.dot(boxCenter_ - triangle[0]);
    if (centre - boxReach > reach_ + kBoundSlack || centre + boxReach < -(reach_ + kBoundSlack)) return true;
    auto extent = [&](const btVector3& direction) {
        const btVector3 local = convex_->localGetSupportingVertexWithoutMargin(direction * toMesh);
        return normal.dot(convexToMesh_(local) - triangle[0]);
    };
    return extent(-normal) > reach_ || -extent(normal) > reach_;
}

void ConvexMeshAlgorithm::NearTriangles::Visit(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi,
                                               btTriangleCallback& callback) {
    if (mesh_ != &mesh) {
        // Many pairs last a few steps only (a body passing a small mesh): the first step walks the
        // tree over the shape's own box, and gathering waits until the pair shows where it heads.
        mesh_ = &mesh;
        lo_ = btVector3(1, 1, 1);
        hi_ = btVector3(0, 0, 0);
        lastLo_ = lo;
        mesh.processAllTriangles(&callback, lo, hi);
        return;
    }
    if (!Inside(lo, hi, lo_, hi_)) Gather(mesh, lo, hi);
    lastLo_ = lo;
    for (const Triangle& t : triangles_) {
        if (!TestAabbAgainstAabb2(t.lo, t.hi, lo, hi)) continue;  // as the callback's own first test
        btVector3 v[3] = {t.v[0], t.v[1], t.v[2]};
        callback.processTriangle(v, t.part, t.index);
    }
}

// A triangle the tree reports for the shape's box is one the tree reports for any box around it,
// and a tree reports its triangles in the order of its nodes whatever the box: the gathered list
// holds every triangle a smaller box would be given, in the same order.
void ConvexMeshAlgorithm::NearTriangles::Gather(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi) {
    const btVector3 pad(kGatherPad, kGatherPad, kGatherPad);
    btVector3 ahead = (lo - lastLo_) * kGatherAheadSteps;
    ahead.setMax(btVector3(-kGatherAheadMax, -kGatherAheadMax, -kGatherAheadMax));
    ahead.setMin(btVector3(kGatherAheadMax, kGatherAheadMax, kGatherAheadMax));
    const btVector3 none(0, 0, 0);
    btVector3 behind = ahead;
    behind.setMin(none);
    ahead.setMax(none);
    lo_ = lo - pad + behind;
    hi_ = hi + pad + ahead;
    triangles_.clear();
    auto add = [&](const btVector3* v, int part, int index) {
        Triangle t{{v[0], v[1], v[2]}, v[0], v[0], part, index};
        for (const btVector3& p : t.v) {
            t.lo.setMin(p);
            t.hi.setMax(p);
        }
        triangles_.push_back(t);
    };
    Collect<decltype(add)> collect(lo_, hi_, add);
    mesh.processAllTriangles(&collect, lo_, hi_);
}

}  // namespace engine
