#pragma once
/// Builds the track's generated meshes: vertices with normals and colours, faces
/// wound the way the renderer takes as the outside, sub-meshes for material
/// slots, and simple solids (boxes, cones, cylinders, rocks) for scenery. The
/// same triangles can be handed to a collider.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"

namespace baton {

class MeshWriter {
public:
    explicit MeshWriter(std::string name);

    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color,
                         const glm::vec2& uv = glm::vec2(0.0f));
    /// A triangle of existing vertices, wound so that `outside` is its front.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outside);
    /// Two triangles a-b-c, a-c-d of existing vertices.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outside);
    /// A flat quad of its own four vertices (corners in order round it).
    void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                  const glm::vec4& color);

    /// A box of half-size `half` placed by `transform`.
    void Box(const glm::mat4& transform, const glm::vec3& half, const glm::vec4& color);
    /// A cone standing on its base (radius `radius`, at y = 0 of `transform`) up to `height`.
    void Cone(const glm::mat4& transform, float radius, float height, int sides, const glm::vec4& color);
    /// A cylinder standing on y = 0 of `transform` up to `height`.
    void Cylinder(const glm::mat4& transform, float radius, float height, int sides, const glm::vec4& color);
    /// A lumpy boulder of half-size `half`; `seed` varies its shape.
    void Rock(const glm::mat4& transform, const glm::vec3& half, const glm::vec4& color, unsigned seed);

    /// Ends the current material slot; the faces written next go to the next one.
    void NextSubMesh();
    bool Empty() const { return mesh_->indices.empty(); }
    engine::Mesh& Raw() { return *mesh_; }

    /// The finished mesh (the writer is left empty).
    std::shared_ptr<engine::Mesh> Finish();
    /// The same triangles for a collider.
    std::shared_ptr<engine::CollisionMesh> Collision() const;

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::uint32_t subMeshStart_ = 0;
};

}  // namespace baton
