#include "platform/physics/MotionSweep.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

// The walk, the queries and the result rules below follow Bullet's own (btCollisionWorld.cpp's
// convexSweepTest, btSingleSweepCallback and objectQuerySingleInternal, btDiscreteDynamicsWorld.cpp's
// btClosestNotMeConvexResultCallback; zlib licence), so that they give the same results.

namespace engine {
namespace {

// Bullet's time of impact advances the sphere until it is this close to the triangle, margins
// included, and reports a hit only then.
constexpr double kImpactDistance = 0.001;
// What the time of impact's rounding may take off a distance, besides: a millimetre, and a
// share of the largest coordinate it works with.
constexpr double kSlack = 0.001;
constexpr double kRelativeSlack = 1e-5;

double LargestCoordinate(const btVector3& v) { return std::max({std::abs(v.x()), std::abs(v.y()), std::abs(v.z())}); }

double Largest(const btVector3* triangle) {
    return std::max({LargestCoordinate(triangle[0]), LargestCoordinate(triangle[1]), LargestCoordinate(triangle[2])});
}

// Bullet moves a mesh's triangles, during a time of impact, by the turn it reads between the
// mesh's pose and the same pose: rounding can make that turn non-zero for a turned mesh, and
// only the triangles of a mesh that stays put can be passed over.
bool StaysPut(const btTransform& pose) {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(pose, pose, 1.0f, linear, angular);
    return angular.isZero();
}

}  // namespace

// The triangles of one mesh against the sphere, as Bullet's BridgeTriangleConvexcastCallback
// hands them to the time of impact and its hits to the result, but for those out of reach.
class MotionSweep::MeshCast : public btTriangleConvexcastCallback {
public:
    MeshCast(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
             btCollisionWorld::ConvexResultCallback& result, const btCollisionObject& object,
             const btConcaveShape& mesh, const btVector3& fromLocal, const btVector3& toLocal,
             btScalar allowedPenetration)
        : btTriangleConvexcastCallback(&sphere, from, to, object.getWorldTransform(), mesh.getMargin()),
          result_(result),
          object_(object),
          fromLocal_(fromLocal),
          toLocal_(toLocal),
          passOver_(StaysPut(object.getWorldTransform())) {
        m_hitFraction = result.m_closestHitFraction;
        m_allowedPenetration = allowedPenetration;
        reach_ = double(sphere.getMargin()) + double(mesh.getMargin()) + kImpactDistance - double(allowedPenetration);
        scale_ = LargestCoordinate(from.getOrigin()) + LargestCoordinate(to.getOrigin()) +
                 LargestCoordinate(object.getWorldTransform().getOrigin());
    }

    /// Whether triangles out of reach may be passed over: not those of a mesh that turns.
    bool PassesOver() const { return passOver_; }

    /// Whether the sphere may come within reach of `t`: a triangle whose bounds the sweep's,
    /// grown by reach, do not meet is out of reach as well.
    bool MayReach(const Triangle& t) const {
        const double reach = Reach(t.largest);
        for (int i = 0; i < 3; ++i)
            if (double(t.lo[i]) - reach > std::max(fromLocal_[i], toLocal_[i]) ||
                double(t.hi[i]) + reach < std::min(fromLocal_[i], toLocal_[i]))
                return false;
        return !PlaneKeepsClear(t.v, reach);
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (passOver_ && PlaneKeepsClear(triangle, Reach(Largest(triangle)))) return;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (fraction > result_.m_closestHitFraction) return fraction;
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult hit(&object_, &shapeInfo, normal, point, fraction);
        return result_.addSingleResult(hit, true);
    }

private:
    // The time of impact reports a hit only where the sphere's centre comes within `reach` of the
    // triangle, and a point is never nearer the triangle than its plane: a centre that stays on
    // one side of the plane, further than reach from it at both ends of its straight path, never
    // does. Worked in double, so that only Bullet's rounding needs an allowance.
    bool PlaneKeepsClear(const btVector3* triangle, double reach) const {
        const double a[3] = {triangle[0].x(), triangle[0].y(), triangle[0].z()};
        double e1[3], e2[3], p[3], q[3];
        for (int i = 0; i < 3; ++i) {
            e1[i] = double(triangle[1][i]) - a[i];
            e2[i] = double(triangle[2][i]) - a[i];
            p[i] = double(fromLocal_[i]) - a[i];
            q[i] = double(toLocal_[i]) - a[i];
        }
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0)) return false;  // no plane: the exact test decides
        const double start = n[0] * p[0] + n[1] * p[1] + n[2] * p[2];
        const double end = n[0] * q[0] + n[1] * q[1] + n[2] * q[2];
        if ((start > 0) != (end > 0)) return false;
        return std::min(std::abs(start), std::abs(end)) > reach * length;
    }

    // The distance within which the time of impact may report a hit on a triangle whose largest
    // coordinate is `largest`, with an allowance for its rounding.
    double Reach(double largest) const { return reach_ + kSlack + kRelativeSlack * (scale_ + largest); }

    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject& object_;
    btVector3 fromLocal_, toLocal_;
    bool passOver_;
    double reach_ = 0;
    double scale_ = 0;
};

// The broadphase's leaves along the sweep, each queried as btSingleSweepCallback queries it.
class MotionSweep::Walk : public btBroadphaseRayCallback {
public:
    Walk(MotionSweep& kept, const btSphereShape& sphere, const btTransform& from, const btTransform& to,
         btCollisionWorld::ConvexResultCallback& result, btScalar allowedPenetration)
        : kept_(kept), sphere_(sphere), from_(from), to_(to), result_(result), allowedPenetration_(allowedPenetration) {
        const btVector3 motion = to.getOrigin() - from.getOrigin();
        const btVector3 direction = motion.fuzzyZero() ? btVector3(0, 0, 0) : motion.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = direction.dot(motion);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            CastAgainstMesh(*object, *static_cast<const btBvhTriangleMeshShape*>(shape));
        else
            btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, object, shape, object->getWorldTransform(),
                                                result_, allowedPenetration_);
        return true;
    }

private:
    void CastAgainstMesh(const btCollisionObject& object, const btBvhTriangleMeshShape& mesh) {
        const btTransform worldToMesh = object.getWorldTransform().inverse();
        const btVector3 fromLocal = worldToMesh * from_.getOrigin();
        const btVector3 toLocal = worldToMesh * to_.getOrigin();
        const btTransform turn(worldToMesh.getBasis() * to_.getBasis());
        MeshCast cast(sphere_, from_, to_, result_, object, mesh, fromLocal, toLocal, allowedPenetration_);
        btVector3 boxMin, boxMax;
        sphere_.getAabb(turn, boxMin, boxMax);
        if (cast.PassesOver() && NoneInReach(cast, object, mesh, fromLocal, toLocal, boxMin, boxMax)) return;
        const_cast<btBvhTriangleMeshShape&>(mesh).performConvexcast(&cast, fromLocal, toLocal, boxMin, boxMax);
    }

    // Whether no triangle the tree's walk would give can be reached, as the kept region around
    // the walk's box (the one Bullet's walk works out) tells.
    bool NoneInReach(const MeshCast& cast, const btCollisionObject& object, const btBvhTriangleMeshShape& mesh,
                     const btVector3& fromLocal, const btVector3& toLocal, const btVector3& boxMin,
                     const btVector3& boxMax) {
        btVector3 lo = fromLocal, hi = fromLocal;
        lo.setMin(toLocal);
        hi.setMax(toLocal);
        lo += boxMin;
        hi += boxMax;
        const Region& region = kept_.RegionAround(object, mesh, lo, hi, toLocal - fromLocal);
        return std::none_of(region.triangles.begin(), region.triangles.end(),
                            [&](const Triangle& t) { return cast.MayReach(t); });
    }

    MotionSweep& kept_;
    const btSphereShape& sphere_;
    const btTransform& from_;
    const btTransform& to_;
    btCollisionWorld::ConvexResultCallback& result_;
    btScalar allowedPenetration_;
};

void MotionSweep::Sweep(btBroadphaseInterface& broadphase, const btSphereShape& sphere, const btTransform& from,
                        const btTransform& to, btCollisionWorld::ConvexResultCallback& result,
                        btScalar allowedPenetration) {
    // The sweep's box takes in the sphere's turn over the sweep, as Bullet's does.
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1.0f, linear, angular);
    btTransform turned;
    turned.setIdentity();
    turned.setRotation(from.getRotation());
    btVector3 boundsMin, boundsMax;
    sphere.calculateTemporalAabb(turned, btVector3(0, 0, 0), angular, 1.0f, boundsMin, boundsMax);
    Walk walk(*this, sphere, from, to, result, allowedPenetration);
    broadphase.rayTest(from.getOrigin(), to.getOrigin(), walk, boundsMin, boundsMax);
}

MotionSweep::Triangle::Triangle(const btVector3* corners) : v{corners[0], corners[1], corners[2]} {
    lo = hi = v[0];
    for (const btVector3& p : v) {
        lo.setMin(p);
        hi.setMax(p);
    }
    largest = btScalar(Largest(v));
}

bool MotionSweep::Region::Holds(const btVector3& boxLo, const btVector3& boxHi) const {
    for (int i = 0; i < 3; ++i)
        if (!(boxLo[i] >= lo[i] && boxHi[i] <= hi[i])) return false;  // nor a box that is not a number
    return true;
}

const MotionSweep::Region& MotionSweep::RegionAround(const btCollisionObject& object,
                                                     const btBvhTriangleMeshShape& mesh, const btVector3& lo,
                                                     const btVector3& hi, const btVector3& motion) {
    Mesh& kept = meshes_[&object];
    if (kept.shape != &mesh || kept.scaling != mesh.getLocalScaling()) kept = Mesh{&mesh, mesh.getLocalScaling(), {}};
    ++uses_;
    for (Region& region : kept.regions)
        if (region.Holds(lo, hi)) {
            region.lastUse = uses_;
            return region;
        }
    return Gather(kept, mesh, lo, hi, motion);
}

MotionSweep::Region& MotionSweep::Gather(Mesh& kept, const btBvhTriangleMeshShape& mesh, btVector3 lo, btVector3 hi,
                                         const btVector3& motion) {
    const btVector3 pad(kPad, kPad, kPad);
    btVector3 ahead = motion * kLead;
    if (ahead.length2() > kMostLead * kMostLead) ahead *= kMostLead / ahead.length();
    lo = lo - pad;
    hi = hi + pad;
    lo.setMin(lo + ahead);
    hi.setMax(hi + ahead);
    if (kept.regions.size() == kMostRegions) {
        kept.regions.erase(std::min_element(kept.regions.begin(), kept.regions.end(),
                                            [](const Region& a, const Region& b) { return a.lastUse < b.lastUse; }));
    }
    Region& region = kept.regions.emplace_back(Region{lo, hi, {}, uses_});
    struct Collect : btTriangleCallback {
        std::vector<Triangle>* triangles = nullptr;
        void processTriangle(btVector3* v, int, int) override { triangles->emplace_back(v); }
    } collect;
    collect.triangles = &region.triangles;
    mesh.processAllTriangles(&collect, lo, hi);
    ++gatherings_;
    return region;
}

MotionSweep::ClosestOther::ClosestOther(const btCollisionObject* me, const btVector3& from, const btVector3& to,
                                        btDispatcher* dispatcher)
    : ClosestConvexResultCallback(from, to), me_(me), dispatcher_(dispatcher) {}

btScalar MotionSweep::ClosestOther::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                                    bool normalInWorldSpace) {
    if (result.m_hitCollisionObject == me_) return 1;
    if (!result.m_hitCollisionObject->hasContactResponse()) return 1;
    // A hit the motion leaves (or barely enters) would only hold the body back.
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    if (result.m_hitNormalLocal.dot(motion) >= -allowedPenetration) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

bool MotionSweep::ClosestOther::needsCollision(btBroadphaseProxy* proxy) const {
    if (proxy->m_clientObject == me_) return false;
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    return dispatcher_->needsResponse(me_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

}  // namespace engine
