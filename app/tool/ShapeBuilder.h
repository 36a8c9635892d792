#pragma once
// Builds low-poly meshes out of boxes, slanted blocks and cylinders with flat
// normals, one sub-mesh per material slot. Used by the model generator.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Mesh.h"

namespace baton {

class ShapeBuilder {
public:
    /// `slots` = number of material slots (sub-meshes) of the mesh.
    explicit ShapeBuilder(size_t slots) : slotIndices_(slots) {}

    /// A general six-faced block from its 8 corners, metres: bottom face
    /// (-x-z, +x-z, +x+z, -x+z) then the top face in the same order.
    void Block(const std::array<glm::vec3, 8>& corners, size_t slot);
    /// An axis-aligned box.
    void Box(const glm::vec3& center, const glm::vec3& half, size_t slot);
    /// A box whose top face is narrower/shorter: `topShrink` (x, z) metres per
    /// side and `topShiftZ` metres moves the top face forward.
    void Tapered(const glm::vec3& center, const glm::vec3& half, glm::vec2 topShrink, float topShiftZ, size_t slot);
    /// A cylinder along `axis` (unit) with flat-shaded sides and caps.
    void Cylinder(const glm::vec3& center, const glm::vec3& axis, float radius, float halfLength, int segments,
                  size_t slot);

    /// The finished mesh (bounds computed).
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, size_t slot);
    void Tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, size_t slot);

    std::vector<engine::Vertex> vertices_;
    std::vector<std::vector<std::uint32_t>> slotIndices_;
};

}  // namespace baton
