/*
 * Checks an indexed triangle mesh and turns it into a Bullet collision shape with the scale baked
 * into its points. SetMesh and SetConvex store their state first and then call Rebuild;
 * CreateShape reads that state and picks a hull or a triangle shape. The shared mesh is only read,
 * since each shape gets its own scaled copy.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// A triangle-mesh shape that owns its scaled copy of the triangles and its edge data.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    // The base keeps a raw pointer to the triangles, so mesh.get() is read before the move, and
    // mesh_ must live as long as the shape.
    OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh, std::unique_ptr<btTriangleInfoMap> info)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)), info_(std::move(info)) {
        btGenerateInternalEdgeInfo(this, info_.get());
    }

private:
    std::unique_ptr<btTriangleMesh> mesh_;
    std::unique_ptr<btTriangleInfoMap> info_;
};

bool Valid(const CollisionMesh& mesh) {
    // An empty vertex list fails too, because index 0 is then already out of range.
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
    for (uint32_t i : mesh.indices)
        if (i >= mesh.vertices.size()) return false;
    for (const glm::vec3& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    return true;
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // A refused mesh leaves the previous one and its shape in place.
    if (!mesh || !Valid(*mesh)) {
        log::Error("Mesh collider mesh rejected on {}", GetGameObject().Name());
        return false;
    }
    mesh_ = std::move(mesh);
    Rebuild();
    return true;
}

void MeshCollider::SetConvex(bool convex) {
    convex_ = convex;
    Rebuild();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale, bool forDynamicBody) const {
    if (!mesh_) return nullptr;
    if (convex_ || forDynamicBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Every vertex goes in, even one no triangle uses; passing false puts off the bounds
        // update to the single recalcLocalAabb below.
        for (const glm::vec3& v : mesh_->vertices)
            hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        return hull;
    }
    auto triangles = std::make_unique<btTriangleMesh>(true, false);
    auto at = [&](uint32_t i) {
        const glm::vec3& v = mesh_->vertices[i];
        return btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z);
    };
    // Six indices give triangles at i = 0 and 3.
    for (size_t i = 0; i + 2 < mesh_->indices.size(); i += 3)
        triangles->addTriangle(at(mesh_->indices[i]), at(mesh_->indices[i + 1]), at(mesh_->indices[i + 2]), false);
    return std::make_unique<OwnedMeshShape>(std::move(triangles), std::make_unique<btTriangleInfoMap>());
}

}  // namespace engine
