/*
 * Runs the car helper components on model files: a command reads glTF into a scratch scene, fills
 * in a helper's fields, lets it work and writes the result as glTF. RigModel does this for one raw
 * car, CollectWheelSets for a list of rigged ones. The scene is local to the call, so results have
 * to be exported before the function returns.
 */
#include "app/tool/ModelRigging.h"

#include "platform/assets/GltfReader.h"
#include "platform/assets/GltfWriter.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarRigHelper.h"
#include "vehicles/assembly/CarWheelsConfigHelper.h"

namespace baton {

namespace {

using engine::GameObject;

std::shared_ptr<engine::ModelAsset> Read(const std::filesystem::path& file) {
    std::string error;
    auto model = engine::ReadGltf(file, error);
    if (!model) engine::log::Error("Model {}: {}", file.string(), error);
    return model;
}

bool Write(const engine::ModelAsset& model, const std::filesystem::path& file) {
    std::string error;
    if (engine::WriteGltf(model, file, error)) return true;
    engine::log::Error("Model {}: {}", file.string(), error);
    return false;
}

// Depth-first search that tests the object itself before its children. The first exact match wins
// when names repeat, and null means there is none.
GameObject* Node(GameObject& root, const char* name) {
    if (root.Name() == name) return &root;
    for (engine::Transform* child : root.GetTransform().Children()) {
        if (GameObject* found = Node(child->GetGameObject(), name)) return found;
    }
    return nullptr;
}

}  // namespace

int RigModel(const std::filesystem::path& in, const std::filesystem::path& out) {
    auto raw = Read(in);
    if (!raw) return 1;
    engine::Scene scene("rig");
    GameObject* chassis = raw->Instantiate(scene, nullptr);
    GameObject* fl = Node(*chassis, "wAnchorFL");
    GameObject* rl = Node(*chassis, "wAnchorRL");
    GameObject* ref = Node(*chassis, "wheelRef");
    if (!fl || !rl || !ref) {
        engine::log::Error("Model {}: needs nodes wAnchorFL, wAnchorRL and wheelRef", in.string());
        return 1;
    }
    GameObject* rigObj = scene.CreateObject("Rig");
    auto* rig = rigObj->AddComponent<CarRigHelper>();
    rig->wAnchorFL = fl->Handle();
    rig->wAnchorRL = rl->Handle();
    rig->chassisRoot = chassis->Handle();
    rig->wheelRef = ref->Handle();
    const char* sides[4] = {"FL", "FR", "RL", "RR"};
    // Pointers to the rig's own fields, in the same order as sides, so index i means the same
    // wheel in all three arrays and the loop fills the fields in place.
    engine::Handle<GameObject>* holders[4] = {&rig->whHolderFL, &rig->whHolderFR, &rig->whHolderRL, &rig->whHolderRR};
    engine::Handle<engine::WheelCollider>* colliders[4] = {&rig->whCollderFL, &rig->whCollderFR, &rig->whCollderRL,
                                                           &rig->whCollderRR};
    std::vector<GameObject*> scratch;
    for (int i = 0; i < 4; ++i) {
        *holders[i] = scene.CreateObject(std::string("WheelHolder_") + sides[i], rigObj)->Handle();
        GameObject* c = scene.CreateObject(std::string("Collider_") + sides[i], rigObj);
        *colliders[i] = c->AddComponent<engine::WheelCollider>();
        scratch.push_back(c);
    }
    // Apply works from the handles set above, so it has to follow them. The radius is read after
    // it and before the colliders are destroyed.
    rig->Apply();
    float radius = rig->whCollderFL->Radius();
    // The colliders hang under rigObj and would be exported with it if they stayed.
    for (GameObject* c : scratch) scene.DestroyImmediate(c);
    // Lifting the direct children moves the origin down relative to them, and deeper nodes follow
    // their parents. With a radius of 0.35, a child at height 0 ends up at 0.35.
    for (engine::Transform* child : rigObj->GetTransform().Children()) {
        child->SetLocalPosition(child->LocalPosition() + glm::vec3(0, radius, 0));
    }
    auto rigged = engine::ModelAsset::FromObject(*rigObj);
    return Write(*rigged, out) ? 0 : 1;
}

int CollectWheelSets(const std::vector<std::filesystem::path>& models, const std::filesystem::path& outDir, int start) {
    engine::Scene scene("wheels");
    GameObject* toolObj = scene.CreateObject("Wheels");
    auto* tool = toolObj->AddComponent<CarWheelsConfigHelper>();
    tool->startIndex = start;
    for (const auto& file : models) {
        auto model = Read(file);
        // An unreadable model ends the command before any wheel is written, whereas a failed write
        // below is only counted and the remaining wheels still get their turn.
        if (!model) return 1;
        GameObject* car = InstantiateCar(model, scene, nullptr);
        tool->vehicles.push_back(car->GetComponent<engine::VehicleController>());
    }
    int failures = 0;
    for (GameObject* wheel : tool->CollectWheels()) {
        failures += !Write(*engine::ModelAsset::FromObject(*wheel), outDir / (wheel->Name() + ".gltf"));
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace baton
