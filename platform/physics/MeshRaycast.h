#pragma once
/// A caster's rays through Bullet's world, with the triangle meshes' trees walked by a
/// MeshRayWalk instead of Bullet's own walk, and the broadphase's trees walked here without a
/// virtual call per object met: the same objects in the same order, pruned the same way, the
/// same nearest hit (ties included) as PhysicsWorld::Raycast, for a caster that looks far and
/// often (a bot's look ahead over a track's terrain and road).
///
/// The walks are shared by every caster while one of them holds them: the first ray that meets
/// a mesh makes its walk.
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/MeshRayWalk.h"
#include "platform/physics/PhysicsWorld.h"

class btDbvtBroadphase;
struct btDbvtNode;

namespace engine {

class MeshRaycast {
public:
    /// As world.Raycast(origin, direction, maxDistance, filter).
    std::optional<PhysicsHit> Raycast(PhysicsWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance, const CastFilter& filter = {});

private:
    struct Ray;
    void Walk(const btDbvtBroadphase& broadphase, const CastFilter& filter, Ray& ray);
    void CastAt(const btCollisionObject& object, const CastFilter& filter, Ray& ray);
    /// The walk of `object`'s shape, or none for a shape that is not a triangle mesh with a quantized tree.
    const MeshRayWalk* WalkOf(const btCollisionObject& object);

    /// The nodes of a broadphase tree still to be looked at, kept so that no ray allocates them.
    std::vector<const btDbvtNode*> stack_;
    /// Each mesh met so far with its walk (none for a mesh that has none).
    KnownWalks known_;
};

}  // namespace engine
