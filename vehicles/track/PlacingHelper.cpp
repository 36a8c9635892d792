/*
 * Drops an object onto the surface below with one ray and derives its new rotation from the hit
 * normal. Place lifts, syncs, casts and poses, in that order.
 */
#include "vehicles/track/PlacingHelper.h"

#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"

namespace baton {
namespace {

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 z = glm::normalize(forward);
    glm::vec3 x = glm::cross(up, z);
    // Parallel up and forward leave no sideways axis to normalise, so identity is returned.
    if (glm::length(x) < 1e-6f) return glm::quat(1, 0, 0, 0);
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

}  // namespace

bool PlacingHelper::Place() {
    engine::Transform& t = GetTransform();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::vec3 p = t.Position();
    t.SetPosition(p + up * (castDisplace + 3.0f));
    engine::PhysicsWorld& physics = engine::PhysicsScene::WorldOf(*GetScene());
    // The ray tests the physics world, which must learn of the lift first, or the ray could hit
    // the object's own colliders at their old place.
    physics.SyncTransforms();
    auto hit = physics.Raycast(p + up * castDisplace, -up, std::numeric_limits<float>::infinity());
    if (!hit) {
        engine::log::Info("No hits found: {}", GetGameObject().Name());
        return false;
    }
    glm::vec3 n = hit->normal;
    // Removes the part of forward that lies along n: with n = (0, 1, 0), forward (0, -0.6, 0.8)
    // becomes (0, 0, 0.8). A forward parallel to n leaves nothing, and the current rotation is
    // kept.
    glm::vec3 along = glm::cross(glm::cross(n, t.Forward()), n);
    glm::quat rotation = glm::length(along) < 1e-6f ? t.Rotation() : LookRotation(along, n);
    t.SetPositionAndRotation(hit->point + n * surfaceDisplace, rotation);
    return true;
}

}  // namespace baton
