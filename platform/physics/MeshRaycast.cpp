#include "platform/physics/MeshRaycast.h"

#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "platform/physics/BulletMath.h"
#include "platform/physics/MeshRayWalk.h"
#include "platform/physics/RayBox.h"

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

/// The world ray's nearest hit, with the triangle it lies on.
struct MeshRaycast::Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        this->from.setIdentity();
        this->from.setOrigin(from);
        this->to.setIdentity();
        this->to.setOrigin(to);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    btTransform from, to;
    int part = -1;
};

std::optional<PhysicsHit> MeshRaycast::Raycast(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, const CastFilter& filter) {
    const float length = glm::length(direction);
    const auto* broadphase = dynamic_cast<const btDbvtBroadphase*>(world.Bullet().getBroadphase());
    if (!broadphase || !(std::isfinite(maxDistance) && maxDistance > 0.0f && std::isfinite(length) && length > 0.0f))
        return world.Raycast(origin, direction, maxDistance, filter);
    const btVector3 from = bt::ToBt(origin);
    const btVector3 to = from + bt::ToBt(direction).normalized() * maxDistance;
    Ray ray(from, to);
    Walk(*broadphase, filter, ray);
    if (!ray.hasHit()) return std::nullopt;
    return PhysicsWorld::HitOn(ray.m_collisionObject, ray.m_hitPointWorld, ray.m_hitNormalWorld,
                               ray.m_closestHitFraction * maxDistance, ray.part);
}

// btCollisionWorld::rayTest by way of btDbvtBroadphase::rayTest (Bullet, zlib licence): the tree
// of the moving objects, then the resting ones', each walked as btDbvt::rayTestInternal walks it
// (a ray without a box's extents, whose zero extents leave the bounds as they are), and each
// object met cast at as btSingleRayCallback::process casts.
void MeshRaycast::Walk(const btDbvtBroadphase& broadphase, const CastFilter& filter, Ray& ray) {
    const RayBox box = RayBox::Between(ray.m_rayFromWorld, ray.m_rayToWorld);
    auto meets = [&box](const btDbvtNode* node) { return box.Meets(node->volume.Mins(), node->volume.Maxs()); };
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root || !meets(tree.m_root)) continue;
        stack_.assign(1, tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (node->isinternal()) {
                // Only the children the ray meets go on the stack, in the order both would: the
                // same leaves come off it in the same order, and the others cost no trip through it.
                for (const btDbvtNode* child : node->childs)
                    if (meets(child)) stack_.push_back(child);
                continue;
            }
            CastAt(*static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject),
                   filter, ray);
        }
    }
}

void MeshRaycast::CastAt(const btCollisionObject& object, const CastFilter& filter, Ray& ray) {
    if (ray.m_closestHitFraction == btScalar(0.f)) return;  // nothing can be nearer
    if (!PhysicsWorld::Meets(filter, &object)) return;
    const MeshRayWalk* walk = WalkOf(object);
    if (!walk) {
        auto& cast = const_cast<btCollisionObject&>(object);
        btCollisionWorld::rayTestSingle(ray.from, ray.to, &cast, cast.getCollisionShape(), cast.getWorldTransform(),
                                        ray);
        return;
    }
    // As rayTestSingleInternal casts at a mesh (Bullet, zlib licence), with our walk of its tree.
    const btTransform toObject = object.getWorldTransform().inverse();
    const btVector3 localFrom = toObject * ray.from.getOrigin();
    const btVector3 localTo = toObject * ray.to.getOrigin();
    Bridge bridge(localFrom, localTo, ray, &object);
    walk->Raycast(localFrom, localTo, bridge);
}

const MeshRayWalk* MeshRaycast::WalkOf(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!IsMesh(*shape)) return nullptr;
    return known_.Of(static_cast<const btBvhTriangleMeshShape&>(*shape));
}

}  // namespace engine
