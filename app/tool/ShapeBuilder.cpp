/*
 * Reduces every shape to separate triangles that share no vertices, which is what keeps the
 * normals flat. Box passes through Tapered to Block, and Block and Cylinder emit their faces
 * through Quad and Tri. Tri is the only place where vertices and per-slot indices are added, and
 * Build joins those index lists into one buffer.
 */
#include "app/tool/ShapeBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace baton {

// The winding decides the normal: a, b, c must run counter-clockwise seen from outside. `slot` is
// not checked and must be below the count given to the constructor.
void ShapeBuilder::Tri(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, size_t slot) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The length is twice the triangle's area. Near zero there is no usable normal to divide out,
    // so the triangle is dropped.
    if (len < 1e-9f) {
        return;
    }
    n /= len;
    auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const auto& p : {a, b, c}) {
        vertices_.push_back(engine::Vertex{p, n, glm::vec2(p.x + p.z, p.y), glm::vec4(1.0f)});
    }
    auto& idx = slotIndices_[slot];
    idx.insert(idx.end(), {base, base + 1, base + 2});
}

void ShapeBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, size_t slot) {
    // Both halves get their own normal, so the four corners should lie in one plane to shade as
    // one face.
    Tri(a, b, c, slot);
    Tri(a, c, d, slot);
}

void ShapeBuilder::Block(const std::array<glm::vec3, 8>& p, size_t slot) {
    // Counter-clockwise seen from outside.
    Quad(p[0], p[1], p[2], p[3], slot);  // bottom (faces down)
    Quad(p[4], p[7], p[6], p[5], slot);  // top
    Quad(p[0], p[4], p[5], p[1], slot);  // back (-z)
    Quad(p[1], p[5], p[6], p[2], slot);  // right (+x)
    Quad(p[2], p[6], p[7], p[3], slot);  // front (+z)
    Quad(p[3], p[7], p[4], p[0], slot);  // left (-x)
}

void ShapeBuilder::Box(const glm::vec3& c, const glm::vec3& h, size_t slot) {
    Tapered(c, h, glm::vec2(0.0f), 0.0f, slot);
}

void ShapeBuilder::Tapered(const glm::vec3& c, const glm::vec3& h, glm::vec2 shrink, float shiftZ, size_t slot) {
    // Half sizes of the top face: a half width of 1 with a shrink of 0.2 leaves 0.8. A shrink
    // equal to the half size gives a ridge, whose zero-area triangles Tri skips.
    float tx = h.x - shrink.x, tz = h.z - shrink.y;
    float y0 = c.y - h.y, y1 = c.y + h.y;
    Block({glm::vec3(c.x - h.x, y0, c.z - h.z), glm::vec3(c.x + h.x, y0, c.z - h.z),
           glm::vec3(c.x + h.x, y0, c.z + h.z), glm::vec3(c.x - h.x, y0, c.z + h.z),
           glm::vec3(c.x - tx, y1, c.z - tz + shiftZ), glm::vec3(c.x + tx, y1, c.z - tz + shiftZ),
           glm::vec3(c.x + tx, y1, c.z + tz + shiftZ), glm::vec3(c.x - tx, y1, c.z + tz + shiftZ)},
          slot);
}

void ShapeBuilder::Cylinder(const glm::vec3& c, const glm::vec3& axis, float r, float halfLen, int segments,
                            size_t slot) {
    glm::vec3 a = glm::normalize(axis);
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalized; a near-vertical axis therefore uses x.
    glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(a, helper)), v = glm::cross(a, u);
    glm::vec3 front = c + a * halfLen, back = c - a * halfLen;
    for (int i = 0; i < segments; ++i) {
        float t0 = glm::two_pi<float>() * i / segments, t1 = glm::two_pi<float>() * (i + 1) / segments;
        glm::vec3 d0 = (u * std::cos(t0) + v * std::sin(t0)) * r, d1 = (u * std::cos(t1) + v * std::sin(t1)) * r;
        Quad(back + d0, back + d1, front + d1, front + d0, slot);
        Tri(front, front + d0, front + d1, slot);
        Tri(back, back + d1, back + d0, slot);
    }
}

std::shared_ptr<engine::Mesh> ShapeBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    mesh->vertices = vertices_;
    for (const auto& idx : slotIndices_) {
        // The range starts at the index count before this slot is appended: slots of 36 and 12
        // indices give {0, 36} and {36, 12}. An empty slot still gets a sub-mesh, so sub-mesh
        // numbers match slot numbers.
        mesh->subMeshes.push_back(
            engine::SubMesh{static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(idx.size())});
        mesh->indices.insert(mesh->indices.end(), idx.begin(), idx.end());
    }
    mesh->Finish();
    return mesh;
}

}  // namespace baton
