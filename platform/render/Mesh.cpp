/*
 * Derives a mesh's bounds and default sub-mesh from its filled arrays, and checks that its index
 * data stays in range.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Finish() {
    // Existing sub-meshes are left as they are, including one added by an earlier call.
    if (subMeshes.empty()) {
        subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(indices.size())});
    }
    if (vertices.empty()) {
        bounds_ = Bounds{};
    } else {
        // Seeded from a real vertex, not zero, so a mesh far from the origin gets a tight box.
        glm::vec3 mn = vertices.front().position, mx = mn;
        for (const auto& v : vertices) {
            mn = glm::min(mn, v.position);
            mx = glm::max(mx, v.position);
        }
        bounds_ = Bounds::FromMinMax(mn, mx);
    }
    MarkChanged();
}

bool Mesh::IsValid() const {
    bool indicesOk = std::all_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i < vertices.size(); });
    bool rangesOk = std::all_of(subMeshes.begin(), subMeshes.end(), [&](const SubMesh& s) {
        // Widened before adding, so a 64-bit size_t keeps two large 32-bit values from wrapping
        // round and passing.
        return static_cast<size_t>(s.firstIndex) + s.indexCount <= indices.size();
    });
    return indicesOk && rangesOk;
}

}  // namespace engine
