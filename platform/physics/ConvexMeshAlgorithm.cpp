#include "platform/physics/ConvexMeshAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <new>

namespace engine {
namespace {

// How far the exact test may be off the cheap tests through rounding alone, metres, and that
// much again per metre of the largest coordinate involved (Bullet measures in world space, the
// cheap tests in the mesh's).
constexpr btScalar kSlack = 0.001f;
constexpr btScalar kRelativeSlack = 5e-7f;
// How far the box the triangles are gathered over reaches beyond the convex shape's, metres, and
// how many steps of the shape's last motion it reaches ahead besides (at most kGatherAheadMax,
// metres). Every gathered triangle is tested against the shape's box each step, so the box
// reaches far only where the shape heads.
constexpr btScalar kGatherPad = 0.05f;
constexpr btScalar kGatherAheadSteps = 12.0f;
constexpr btScalar kGatherAheadMax = 12.0f;

btScalar LargestCoordinate(const btVector3& v) {
    const btVector3 a = v.absolute();
    return a[a.maxAxis()];
}

// Whether the span lo..hi of a projection lies further than reach from the span -radius..radius.
bool Apart(btScalar lo, btScalar hi, btScalar radius, btScalar reach) {
    return lo > radius + reach || hi < -(radius + reach);
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
    return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
           hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

template <class Add>
struct EachTriangle : btTriangleCallback {
    explicit EachTriangle(Add add) : add(add) {}
    void processTriangle(btVector3* triangle, int part, int index) override { add(triangle, part, index); }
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
    result->setPersistentManifold(triangles_.m_manifoldPtr);
    triangles_.Begin(*convex, *mesh, dispatchInfo, *result, concave->getMargin());
    triangles_.m_manifoldPtr->setBodies(convex->getCollisionObject(), mesh->getCollisionObject());
    near_.Visit(*concave, triangles_.Lo(), triangles_.Hi(), triangles_);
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

// A sliver's normal is left zero: rounding would decide its direction.
ConvexMeshAlgorithm::TriangleFacts ConvexMeshAlgorithm::FactsOf(const btVector3* triangle) {
    const btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    const btScalar length = normal.length();
    const btScalar largest =
        std::max({LargestCoordinate(triangle[0]), LargestCoordinate(triangle[1]), LargestCoordinate(triangle[2])});
    return {length > SIMD_EPSILON ? normal / length : btVector3(0, 0, 0), largest};
}

// The pose of the shape in mesh space, the reach of contacts, and the shape's box in mesh space
// widened by that reach: a triangle outside it gives no contact.
void ConvexMeshAlgorithm::TriangleCallback::Begin(const btCollisionObjectWrapper& convex,
                                                  const btCollisionObjectWrapper& mesh,
                                                  const btDispatcherInfo& dispatchInfo, btManifoldResult& result,
                                                  btScalar meshMargin) {
    convexWrap_ = &convex;
    meshWrap_ = &mesh;
    dispatchInfo_ = &dispatchInfo;
    result_ = &result;
    meshMargin_ = meshMargin;
    exactReady_ = false;
    convex_ = static_cast<const btConvexShape*>(convex.getCollisionShape());
    if (convex_ != measured_ || convex_->getLocalScaling() != measuredScaling_) MeasureBox();
    convexToMesh_ = mesh.getWorldTransform().inverseTimes(convex.getWorldTransform());
    const btScalar largest = std::max({LargestCoordinate(convex.getWorldTransform().getOrigin()),
                                       LargestCoordinate(mesh.getWorldTransform().getOrigin()),
                                       LargestCoordinate(convexToMesh_.getOrigin())});
    reach_ = convex_->getMargin() + meshMargin + result.m_closestPointDistanceThreshold +
             m_manifoldPtr->getContactBreakingThreshold() + kSlack + kRelativeSlack * largest;
    boxCenter_ = convexToMesh_(localCenter_);
    const btVector3 extent = convexToMesh_.getBasis().absolute() * boxHalf_ + btVector3(reach_, reach_, reach_);
    lo_ = boxCenter_ - extent;
    hi_ = boxCenter_ + extent;
}

// The box of the shape without its margin, as the exact test measures the shape: its furthest
// points along its own axes (a hull's are among its few points, read directly).
void ConvexMeshAlgorithm::TriangleCallback::MeasureBox() {
    measured_ = convex_;
    measuredScaling_ = convex_->getLocalScaling();
    hull_ = convex_->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE ? static_cast<const btConvexHullShape*>(convex_)
                                                                   : nullptr;
    if (hull_ && hull_->getNumPoints() == 0) hull_ = nullptr;
    btVector3 lo, hi;
    if (hull_) {
        lo = hi = hull_->getScaledPoint(0);
        for (int i = 1; i < hull_->getNumPoints(); ++i) {
            const btVector3 p = hull_->getScaledPoint(i);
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
    localCenter_ = (lo + hi) * btScalar(0.5);
    boxHalf_ = ((hi - lo) * btScalar(0.5)).absolute();
}

void ConvexMeshAlgorithm::TriangleCallback::PrepareExactTest() {
    setTimeStepAndCounters(meshMargin_, *dispatchInfo_, convexWrap_, meshWrap_, result_);
    exactReady_ = true;
}

void ConvexMeshAlgorithm::TriangleCallback::processTriangle(btVector3* triangle, int partId, int triangleIndex) {
    if (!TestTriangleAgainstAabb2(triangle, lo_, hi_)) return;
    Offer(triangle, FactsOf(triangle), partId, triangleIndex);
}

// Bullet's test itself passes over a triangle outside its own box.
void ConvexMeshAlgorithm::TriangleCallback::Offer(const btVector3* triangle, const TriangleFacts& facts, int partId,
                                                  int triangleIndex) {
    if (Separates(triangle, facts)) return;
    if (!exactReady_) PrepareExactTest();
    btVector3 v[3] = {triangle[0], triangle[1], triangle[2]};
    btConvexTriangleCallback::processTriangle(v, partId, triangleIndex);
}

// Bullet's exact test adds a contact only where the shape and the triangle, margins included,
// come within the manifold's breaking threshold: its distance is that of two points of the
// shapes, never less than theirs but for rounding. A shape further than that from the
// triangle along any direction gets no contact from it, and each test below looks along one:
// the triangle's normal, the axes of the shape's box, their crossings with the triangle's edges.
// The shape lies inside its box, so a box clear of the triangle holds the shape clear of it.
bool ConvexMeshAlgorithm::TriangleCallback::Separates(const btVector3* triangle, const TriangleFacts& facts) const {
    const btVector3& normal = facts.normal;
    if (normal.isZero()) return false;  // a sliver: the exact test decides
    const btScalar reach = reach_ + kRelativeSlack * facts.largest;
    // Most triangles are settled here, by the plane against the box.
    const btScalar radius = (normal * convexToMesh_.getBasis()).absolute().dot(boxHalf_);
    const btScalar centre = normal.dot(boxCenter_ - triangle[0]);
    return Apart(centre, centre, radius, reach) || SeparatesOffPlane(triangle, normal, reach);
}

// The shape itself goes last: a car's hull is nearly its box, and the box's own tests settle
// what the hull's points would.
bool ConvexMeshAlgorithm::TriangleCallback::SeparatesOffPlane(const btVector3* triangle, const btVector3& normal,
                                                              btScalar reach) const {
    const btMatrix3x3& toMesh = convexToMesh_.getBasis();  // v * M is M's transpose (its inverse) times v
    const btVector3 inBox[3] = {(triangle[0] - boxCenter_) * toMesh, (triangle[1] - boxCenter_) * toMesh,
                                (triangle[2] - boxCenter_) * toMesh};
    return BoxClearAlongItsAxes(inBox, reach) || BoxClearAlongEdgeCrossings(inBox, reach) ||
           ShapeClearOfPlane(triangle, normal, reach);
}

bool ConvexMeshAlgorithm::TriangleCallback::BoxClearAlongItsAxes(const btVector3* inBox, btScalar reach) const {
    btVector3 lo = inBox[0], hi = inBox[0];
    for (int i = 1; i < 3; ++i) {
        lo.setMin(inBox[i]);
        hi.setMax(inBox[i]);
    }
    for (int axis = 0; axis < 3; ++axis)
        if (Apart(lo[axis], hi[axis], boxHalf_[axis], reach)) return true;
    return false;
}

// A box and a triangle that no face of either keeps apart may still be kept apart along the
// crossing of an edge of each: in a car's tilt, a road triangle beside it often is.
bool ConvexMeshAlgorithm::TriangleCallback::BoxClearAlongEdgeCrossings(const btVector3* inBox, btScalar reach) const {
    for (int e = 0; e < 3; ++e) {
        const btVector3 edge = inBox[(e + 1) % 3] - inBox[e];
        const btVector3 crossings[3] = {btVector3(0, -edge.z(), edge.y()), btVector3(edge.z(), 0, -edge.x()),
                                        btVector3(-edge.y(), edge.x(), 0)};
        for (const btVector3& axis : crossings) {
            const btScalar length = axis.length();
            if (!(length > SIMD_EPSILON)) continue;  // the edge runs along the box's axis
            const btScalar a = axis.dot(inBox[0]), b = axis.dot(inBox[1]), c = axis.dot(inBox[2]);
            const btScalar radius = axis.absolute().dot(boxHalf_);
            if (Apart(std::min({a, b, c}), std::max({a, b, c}), radius, reach * length)) return true;
        }
    }
    return false;
}

// The shape's own furthest points across the triangle's plane: a hull's from one pass over its
// points, any other shape's from its supporting vertices.
bool ConvexMeshAlgorithm::TriangleCallback::ShapeClearOfPlane(const btVector3* triangle, const btVector3& normal,
                                                              btScalar reach) const {
    const btVector3 direction = normal * convexToMesh_.getBasis();
    const btScalar offset = normal.dot(convexToMesh_.getOrigin() - triangle[0]);
    btScalar lo, hi;
    if (hull_) {
        const btVector3 scaled = direction * hull_->getLocalScaling();
        const btVector3* points = hull_->getUnscaledPoints();
        lo = hi = scaled.dot(points[0]);
        for (int i = 1; i < hull_->getNumPoints(); ++i) {
            const btScalar d = scaled.dot(points[i]);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    } else {
        lo = direction.dot(convex_->localGetSupportingVertexWithoutMargin(-direction));
        hi = direction.dot(convex_->localGetSupportingVertexWithoutMargin(direction));
    }
    return lo + offset > reach || hi + offset < -reach;
}

// The answer of TestAabbAgainstAabb2, NaN included: a box is apart along an axis only where one
// comparison says so, and a NaN compares false.
bool ConvexMeshAlgorithm::BoundsTest::Meets(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE__)
    const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(Load(lo), Load(hi_)), _mm_cmpgt_ps(Load(lo_), Load(hi)));
    return (_mm_movemask_ps(apart) & 0b111) == 0;  // the fourth lane is padding
#else
    return TestAabbAgainstAabb2(lo, hi, lo_, hi_);
#endif
}

void ConvexMeshAlgorithm::NearTriangles::Visit(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi,
                                               TriangleCallback& callback) {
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
    if (!TestAabbAgainstAabb2(spanLo_, spanHi_, lo, hi)) return;  // clear of them all, as the ground often is
    // The bounds of a triangle meet the box exactly when the callback's own first test passes.
    const BoundsTest box(lo, hi);
    for (Triangle& t : triangles_)
        if (box.Meets(t.lo, t.hi)) callback.Offer(t.v, FactsOf(t), t.part, t.index);
}

const ConvexMeshAlgorithm::TriangleFacts& ConvexMeshAlgorithm::NearTriangles::FactsOf(Triangle& triangle) {
    if (!triangle.known) {
        triangle.facts = ConvexMeshAlgorithm::FactsOf(triangle.v);
        triangle.known = true;
    }
    return triangle.facts;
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
    spanLo_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    spanHi_ = -spanLo_;
    // The tree's nodes bound their triangles loosely: a triangle is kept where its own bounds meet
    // the box, which for its finite corners is where TestTriangleAgainstAabb2 passes.
    const BoundsTest box(lo_, hi_);
    auto add = [&](const btVector3* v, int part, int index) {
        Triangle t{{v[0], v[1], v[2]}, {}, v[0], v[0], part, index};
        for (const btVector3& p : t.v) {
            t.lo.setMin(p);
            t.hi.setMax(p);
        }
        if (!box.Meets(t.lo, t.hi)) return;
        spanLo_.setMin(t.lo);
        spanHi_.setMax(t.hi);
        triangles_.push_back(t);
    };
    EachTriangle<decltype(add)> each(add);
    mesh.processAllTriangles(&each, lo_, hi_);
}

}  // namespace engine
