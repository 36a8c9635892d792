#include "platform/assets/ModelAsset.h"

#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

int ModelAsset::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

GameObject* ModelAsset::InstantiateNode(int index, Scene& scene, GameObject* parent) const {
    if (index < 0 || index >= static_cast<int>(nodes.size())) {
        return nullptr;
    }
    const ModelNode& n = nodes[index];
    GameObject* obj = scene.CreateObject(n.name, parent);
    Transform& t = obj->GetTransform();
    t.SetLocalPosition(n.translation);
    t.SetLocalRotation(n.rotation);
    t.SetLocalScale(n.scale);
    if (n.mesh >= 0 && n.mesh < static_cast<int>(meshes.size())) {
        auto* r = obj->AddComponent<MeshRenderer>();
        r->SetMesh(meshes[n.mesh]);
        r->SetSharedMaterials(meshMaterials[n.mesh]);
    }
    for (int child : n.children) {
        InstantiateNode(child, scene, obj);
    }
    return obj;
}

GameObject* ModelAsset::Instantiate(Scene& scene, GameObject* parent) const {
    if (roots.size() == 1) {
        return InstantiateNode(roots.front(), scene, parent);
    }
    GameObject* root = scene.CreateObject(std::filesystem::path(key).stem().string(), parent);
    for (int r : roots) {
        InstantiateNode(r, scene, root);
    }
    return root;
}

}  // namespace engine
