/*
 * Builds box, cylinder and plane meshes from four-cornered faces that share no vertices, which
 * keeps the shading flat. Each builder appends its faces to a new mesh and calls Finish last, when
 * all the vertices that determine the bounds are present.
 */
#include "platform/render/Primitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine::primitives {

namespace {

// Corners must run counter-clockwise as seen from the side `n` points to, since both triangles (a,
// b, c) and (a, c, d) keep that winding.
void Quad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec3 p[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) m.vertices.push_back(Vertex{p[i], n, uv[i], glm::vec4(1.0f)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& h) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Picks an axis perpendicular to the normal, so the cross product has unit length. For n =
        // (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), and the corners become (h.x, ±h.y, ±h.z).
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        Quad(*m, (n - u - v) * h, (n + u - v) * h, (n + u + v) * h, (n - u + v) * h, n);
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Cylinder(float r, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * i / segments, a1 = glm::two_pi<float>() * (i + 1) / segments;
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 up(0, height, 0);
        // d1 comes before d0 so the side faces outwards; its normal points midway between the two
        // edges.
        Quad(*m, d1 * r, d0 * r, d0 * r + up, d1 * r + up, glm::normalize(d0 + d1));
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        // One slice of the top cap, wound to face up; the bottom stays open. Its vertices are
        // separate from the side's because their normals differ.
        for (const glm::vec3& p : {up, d1 * r + up, d0 * r + up}) m->vertices.push_back(Vertex{p, glm::vec3(0, 1, 0)});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    m->Finish();
    return m;
}

std::shared_ptr<Mesh> Plane(float s) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    Quad(*m, {-s, 0, s}, {s, 0, s}, {s, 0, -s}, {-s, 0, -s}, {0, 1, 0});
    m->Finish();
    return m;
}

}  // namespace engine::primitives
