#pragma once
// A loaded model template (glTF 2.0): a node hierarchy with meshes and
// materials. Copies are made into a scene with Instantiate; the template itself
// is never part of a scene.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class GameObject;
class Scene;

struct ModelNode {
    std::string name;
    glm::vec3 translation{0.0f};  ///< metres, relative to the parent
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int mesh = -1;              ///< index into ModelAsset::meshes, -1 for none
    std::vector<int> children;  ///< indices into ModelAsset::nodes
};

/// Meshes and materials are shared (shared_ptr) by every copy; copies own their
/// objects. Read-only once loaded.
class ModelAsset {
public:
    std::string key;  ///< the store key it was loaded from
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  ///< top-level nodes, in file order
    std::vector<std::shared_ptr<Mesh>> meshes;
    /// Per mesh: one material per sub-mesh.
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;

    /// Index of the first node named `name`, -1 when none.
    int FindNode(const std::string& name) const;

    /// Copies the whole template into `scene`: one root object named after the
    /// key's file stem (or the single root node) under `parent` (may be null),
    /// with a MeshRenderer on every node that has a mesh. Returns the root.
    GameObject* Instantiate(Scene& scene, GameObject* parent) const;
    /// Copies one node and its subtree; returns null for a bad index.
    GameObject* InstantiateNode(int node, Scene& scene, GameObject* parent) const;

    /// The reverse of Instantiate: a template of `root` and its subtree (names,
    /// local poses, MeshRenderer meshes and materials; inactive objects too).
    static std::shared_ptr<ModelAsset> FromObject(const GameObject& root);
};

}  // namespace engine
