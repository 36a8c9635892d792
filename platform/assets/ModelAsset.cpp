/*
 * Converts between a template's flat node list and a tree of scene objects. Both directions
 * recurse depth first: instantiating follows child indices and creates objects, while capturing
 * walks the transforms and appends nodes. Meshes and materials are passed on as shared pointers,
 * so copies and templates refer to the same ones.
 */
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
        // Relies on meshMaterials having an entry for each mesh, as ReadMeshes and AddFrom ensure.
        r->SetSharedMaterials(meshMaterials[n.mesh]);
    }
    for (int child : n.children) {
        InstantiateNode(child, scene, obj);
    }
    return obj;
}

namespace {

int AddFrom(ModelAsset& out, const GameObject& obj) {
    const Transform& t = obj.GetTransform();
    ModelNode n;
    n.name = obj.Name();
    n.translation = t.LocalPosition();
    n.rotation = t.LocalRotation();
    n.scale = t.LocalScale();
    if (auto* r = obj.GetComponent<MeshRenderer>(); r && r->GetMesh()) {
        n.mesh = static_cast<int>(out.meshes.size());
        // The template stores non-const meshes; the cast shares the renderer's mesh instead of
        // copying it.
        out.meshes.push_back(std::const_pointer_cast<Mesh>(r->GetMesh()));
        out.meshMaterials.push_back(r->SharedMaterials());
    }
    // The parent is stored before its children, and is reached by index below because the
    // recursion grows nodes and can move its elements.
    int index = static_cast<int>(out.nodes.size());
    out.nodes.push_back(std::move(n));
    for (const Transform* child : t.Children()) {
        int c = AddFrom(out, child->GetGameObject());
        out.nodes[index].children.push_back(c);
    }
    return index;
}

}  // namespace

std::shared_ptr<ModelAsset> ModelAsset::FromObject(const GameObject& root) {
    auto out = std::make_shared<ModelAsset>();
    out->key = root.Name();
    out->roots = {AddFrom(*out, root)};
    return out;
}

GameObject* ModelAsset::Instantiate(Scene& scene, GameObject* parent) const {
    if (roots.size() == 1) {
        return InstantiateNode(roots.front(), scene, parent);
    }
    // With several roots, or none, an extra parent object holds them: a key of models/car_01.gltf
    // names it car_01.
    GameObject* root = scene.CreateObject(std::filesystem::path(key).stem().string(), parent);
    for (int r : roots) {
        InstantiateNode(r, scene, root);
    }
    return root;
}

}  // namespace engine
