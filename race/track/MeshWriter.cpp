/*
 * Collects vertices and triangle indices in one mesh and hands them over for drawing or as a
 * collider. The shapes all end in Vertex and Triangle, and Triangle orders the corners to suit a
 * given outward direction. A sub-mesh is a run of the index list, so the faces of one slot must be
 * written together, before NextSubMesh. Finish gives the mesh away and starts a fresh one of the
 * same name, so Collision has to be called before it.
 */
#include "race/track/MeshWriter.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace baton {

namespace {

glm::vec3 At(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }
// The zero w keeps the transform's translation out, and scaling changes the length, hence the
// normalize.
glm::vec3 Dir(const glm::mat4& m, const glm::vec3& d) { return glm::normalize(glm::vec3(m * glm::vec4(d, 0.0f))); }

// A small hash for repeatable shape noise.
float Noise(unsigned seed, int i) {
    unsigned h = seed * 747796405u + static_cast<unsigned>(i) * 2891336453u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

MeshWriter::MeshWriter(std::string name) : mesh_(std::make_shared<engine::Mesh>()) { mesh_->name = std::move(name); }

std::uint32_t MeshWriter::Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec4& color,
                                 const glm::vec2& uv) {
    mesh_->vertices.push_back(engine::Vertex{position, normal, uv, color});
    return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
}

// Only the sign of the dot product counts, so `outside` need not have unit length. With a =
// (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); if `outside` points up, the dot
// is negative and a, c, b is stored.
void MeshWriter::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outside) {
    const auto& v = mesh_->vertices;
    glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(n, outside) < 0.0f) std::swap(b, c);
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshWriter::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outside) {
    Triangle(a, b, c, outside);
    Triangle(a, c, d, outside);
}

void MeshWriter::FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                          const glm::vec4& color) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A quad with no area has no normal; up stands in, so nothing is divided by zero.
    n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
    // The four Vertex calls may run in any order, but each returned index still belongs to its own
    // corner.
    Quad(Vertex(a, n, color), Vertex(b, n, color), Vertex(c, n, color), Vertex(d, n, color), n);
}

void MeshWriter::Box(const glm::mat4& transform, const glm::vec3& half, const glm::vec4& color) {
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Any axis not parallel to n will do for u; w completes the pair. For n = (1,0,0), u is y
        // and w is z, and the corners below run round the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 w = glm::cross(n, u);
        glm::vec3 wn = Dir(transform, n);
        std::uint32_t i[4];
        const glm::vec3 corners[4] = {n - u - w, n + u - w, n + u + w, n - u + w};
        for (int k = 0; k < 4; ++k) i[k] = Vertex(At(transform, corners[k] * half), wn, color);
        Quad(i[0], i[1], i[2], i[3], wn);
    }
}

void MeshWriter::Cone(const glm::mat4& transform, float radius, float height, int sides, const glm::vec4& color) {
    glm::vec3 apex = At(transform, {0, height, 0});
    // The normal leans up by this much: radius 1 and height 2 give (1, 0.5), at right angles to
    // the slant (-1, 2). Height must not be zero.
    float slope = radius / height;
    for (int s = 0; s < sides; ++s) {
        float a0 = glm::two_pi<float>() * s / sides, a1 = glm::two_pi<float>() * (s + 1) / sides;
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 n = Dir(transform, glm::normalize(d0 + d1) + glm::vec3(0, slope, 0));
        std::uint32_t b0 = Vertex(At(transform, d0 * radius), n, color);
        std::uint32_t b1 = Vertex(At(transform, d1 * radius), n, color);
        Triangle(b0, b1, Vertex(apex, n, color), n);
    }
}

void MeshWriter::Cylinder(const glm::mat4& transform, float radius, float height, int sides, const glm::vec4& color) {
    for (int s = 0; s < sides; ++s) {
        float a0 = glm::two_pi<float>() * s / sides, a1 = glm::two_pi<float>() * (s + 1) / sides;
        glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        glm::vec3 n = Dir(transform, d0 + d1);
        glm::vec3 up(0, height, 0);
        Quad(Vertex(At(transform, d0 * radius), n, color), Vertex(At(transform, d1 * radius), n, color),
             Vertex(At(transform, d1 * radius + up), n, color), Vertex(At(transform, d0 * radius + up), n, color), n);
    }
}

void MeshWriter::Rock(const glm::mat4& transform, const glm::vec3& half, const glm::vec4& color, unsigned seed) {
    // An octahedron refined once, each corner pushed in or out a little.
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    int corner = 0;
    auto bump = [&](glm::vec3 p) {
        // Noise runs from 0 to 1, so a corner ends between 0.75 and 1.2 of `half` from the centre.
        p = glm::normalize(p) * (0.75f + 0.45f * Noise(seed, corner++));
        return At(transform, p * half);
    };
    glm::vec3 centre = At(transform, glm::vec3(0.0f));
    for (const auto& f : faces) {
        glm::vec3 a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
        glm::vec3 ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
        const glm::vec3 tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
        for (const auto& t : tris) {
            // These initialisers run left to right, so the noise is drawn in a fixed order and a
            // seed gives the same rock again.
            glm::vec3 p0 = bump(t[0]), p1 = bump(t[1]), p2 = bump(t[2]);
            glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
            // Outward is judged from the rock's centre, so the corner order in the face table does
            // not matter.
            if (glm::dot(n, (p0 + p1 + p2) / 3.0f - centre) < 0.0f) n = -n;
            Triangle(Vertex(p0, n, color), Vertex(p1, n, color), Vertex(p2, n, color), n);
        }
    }
}

void MeshWriter::NextSubMesh() {
    auto end = static_cast<std::uint32_t>(mesh_->indices.size());
    // With 30 indices the first slot is {0, 30}; at 42 the next is {30, 12}. A slot without faces
    // gets a count of zero, which keeps later slots at their numbers.
    mesh_->subMeshes.push_back({subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
}

std::shared_ptr<engine::Mesh> MeshWriter::Finish() {
    // Faces written after the last NextSubMesh get a slot of their own; a mesh that never used
    // slots keeps an empty list.
    if (!mesh_->subMeshes.empty() && subMeshStart_ < mesh_->indices.size()) NextSubMesh();
    mesh_->Finish();
    auto done = mesh_;
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = done->name;
    subMeshStart_ = 0;
    return done;
}

std::shared_ptr<engine::CollisionMesh> MeshWriter::Collision() const {
    auto c = std::make_shared<engine::CollisionMesh>();
    c->vertices.reserve(mesh_->vertices.size());
    for (const auto& v : mesh_->vertices) c->vertices.push_back(v.position);
    c->indices = mesh_->indices;
    return c;
}

}  // namespace baton
