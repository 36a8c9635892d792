/*
 * Flattens a tree of model nodes into one triangle list. CollisionMeshOf picks the starting nodes,
 * and Collect walks down from each, passing along the matrix that takes the current node's
 * vertices into the target space. All meshes append to the same vertex and index arrays.
 */
#include "vehicles/assembly/ModelCollision.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"

namespace baton {
namespace {

// Read right to left: scale, then rotation, then translation. Without rotation, x = 1 with scale 2
// and translation 3 lands at 5.
glm::mat4 LocalMatrix(const engine::ModelNode& n) {
    return glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) *
           glm::scale(glm::mat4(1.0f), n.scale);
}

// Appends the triangles of `index` and its subtree, `toSpace` taking the node into the target space.
void Collect(const engine::ModelAsset& model, int index, const glm::mat4& toSpace, engine::CollisionMesh& out,
             int depth) {
    if (index < 0 || index >= static_cast<int>(model.nodes.size()) || depth > 64) return;  // bad data: cycles
    const engine::ModelNode& n = model.nodes[index];
    const bool hasMesh = n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size()) && model.meshes[n.mesh];
    if (hasMesh && model.meshes[n.mesh]->IsValid()) {
        const engine::Mesh& mesh = *model.meshes[n.mesh];
        // Taken before the vertices are appended, because a mesh's indices count from its own
        // first vertex. With 100 vertices already collected, index 2 becomes 102.
        auto base = static_cast<uint32_t>(out.vertices.size());
        for (const auto& v : mesh.vertices) out.vertices.push_back(glm::vec3(toSpace * glm::vec4(v.position, 1.0f)));
        for (uint32_t i : mesh.indices) out.indices.push_back(base + i);
    }
    for (int child : n.children)
        if (child >= 0 && child < static_cast<int>(model.nodes.size()))
            Collect(model, child, toSpace * LocalMatrix(model.nodes[child]), out, depth + 1);
}

}  // namespace

std::shared_ptr<engine::CollisionMesh> CollisionMeshOf(const engine::ModelAsset& model, int node) {
    auto mesh = std::make_shared<engine::CollisionMesh>();
    if (node >= 0) {
        // Starting from the identity leaves out the node's own transform, since the result is in
        // that node's space. The roots below start with their local matrix, which gives model
        // space.
        Collect(model, node, glm::mat4(1.0f), *mesh, 0);
    } else {
        for (int root : model.roots)
            if (root >= 0 && root < static_cast<int>(model.nodes.size()))
                Collect(model, root, LocalMatrix(model.nodes[root]), *mesh, 0);
    }
    // Integer division drops an unfinished last triangle: 10 indices become 9, and 2 become none.
    mesh->indices.resize(mesh->indices.size() / 3 * 3);
    if (mesh->indices.empty()) {
        engine::log::Error("Model {} has no collision triangles", model.key);
        return nullptr;
    }
    return mesh;
}

}  // namespace baton
