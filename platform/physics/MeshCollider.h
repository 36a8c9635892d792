#pragma once
/// A collider from a model's triangles (or, with `SetConvex(true)`, from the convex
/// hull of its points). A triangle mesh suits static track geometry: it carries
/// internal-edge data so fast bodies slide over the seams between triangles. A
/// mesh under a moving body is used as its convex hull. Vertices in local metres;
/// indices in threes, one triangle each.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsCollider.h"

namespace engine {

/// Triangles shared by every collider built from the same model (read-only once set).
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

class MeshCollider : public PhysicsCollider {
public:
    MeshCollider();
    ~MeshCollider() override;
    /// Refused with a log line when an index is out of range, the count is not a
    /// multiple of three, or a vertex is not finite.
    bool SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale, bool forDynamicBody) const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
