#include "platform/physics/MeshRaycast.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "platform/physics/BulletMath.h"
#include "platform/physics/MeshRayWalk.h"

namespace engine {
namespace {

bool IsMesh(const btCollisionShape& shape) { return shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE; }

/// Bullet's bridge from a ray test in a mesh's space to the world ray's result
/// (btCollisionWorld::rayTestSingleInternal, zlib licence).
struct Bridge : btTriangleRaycastCallback {
    Bridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
           const btCollisionObject* object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result(result), object(object) {
        m_hitFraction = result.m_closestHitFraction;
    }
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
        btCollisionWorld::LocalShapeInfo shape;
        shape.m_shapePart = part;
        shape.m_triangleIndex = index;
        const btVector3 worldNormal = object->getWorldTransform().getBasis() * normal;
        btCollisionWorld::LocalRayResult ray(object, &shape, worldNormal, fraction);
        return result.addSingleResult(ray, true);
    }
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject* object;
};

}  // namespace

/// The world ray's result. Bullet asks it about each object the ray's walk of the broadphase
/// meets, in the walk's order, before it casts at the object: a mesh is cast at right there,
/// through its MeshRayWalk, and Bullet is told to pass it by.
struct MeshRaycast::Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& from, const btVector3& to, const CastFilter& filter, MeshRaycast& rays)
        : ClosestRayResultCallback(from, to), filter(filter), rays(rays) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!PhysicsWorld::Meets(filter, object)) return false;
        const MeshRayWalk* walk = rays.WalkOf(*object);
        if (!walk) return true;
        const_cast<Ray*>(this)->CastAt(*object, *walk);
        return false;
    }

    // As rayTestSingleInternal casts at a mesh (Bullet, zlib licence), with our walk of its tree.
    void CastAt(const btCollisionObject& object, const MeshRayWalk& walk) {
        const btTransform toObject = object.getWorldTransform().inverse();
        btTransform from, to;
        from.setIdentity();
        from.setOrigin(m_rayFromWorld);
        to.setIdentity();
        to.setOrigin(m_rayToWorld);
        const btVector3 localFrom = toObject * from.getOrigin();
        const btVector3 localTo = toObject * to.getOrigin();
        Bridge bridge(localFrom, localTo, *this, &object);
        walk.Raycast(localFrom, localTo, bridge);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }

    const CastFilter& filter;
    MeshRaycast& rays;
    int part = -1;
};

std::optional<PhysicsHit> MeshRaycast::Raycast(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, const CastFilter& filter) {
    const float length = glm::length(direction);
    if (!(std::isfinite(maxDistance) && maxDistance > 0.0f && std::isfinite(length) && length > 0.0f))
        return world.Raycast(origin, direction, maxDistance, filter);
    const btVector3 from = bt::ToBt(origin);
    const btVector3 to = from + bt::ToBt(direction).normalized() * maxDistance;
    Ray ray(from, to, filter, *this);
    world.Bullet().rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    return PhysicsWorld::HitOn(ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                               ray.m_closestHitFraction * maxDistance, ray.part);
}

const MeshRayWalk* MeshRaycast::WalkOf(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!IsMesh(*shape)) return nullptr;
    const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(*shape);
    auto it = std::find_if(known_.begin(), known_.end(), [&](const auto& k) { return k.first == shape; });
    if (it != known_.end() && (!it->second || it->second->Fits(mesh))) return it->second.get();
    if (it == known_.end()) it = known_.emplace(known_.end(), shape, nullptr);
    it->second = Shared(*shape);
    return it->second.get();
}

// Made once for all casters: a track's terrain takes a moment and megabytes.
std::shared_ptr<const MeshRayWalk> MeshRaycast::Shared(const btCollisionShape& shape) {
    static std::mutex guard;
    static std::vector<std::weak_ptr<const MeshRayWalk>> built;
    const auto& mesh = static_cast<const btBvhTriangleMeshShape&>(shape);
    std::lock_guard lock(guard);
    std::erase_if(built, [](const auto& w) { return w.expired(); });
    for (const auto& w : built)
        if (auto walk = w.lock(); walk->Fits(mesh)) return walk;
    std::shared_ptr<const MeshRayWalk> walk = MeshRayWalk::Of(mesh);
    if (walk) built.push_back(walk);
    return walk;
}

}  // namespace engine
