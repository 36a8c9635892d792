/*
 * Assembles a complete race vehicle from a model in a fixed order: the type's own parts with body
 * and hull, then the pose, then the effects, and the network controller last. BuildRaceVehicle is
 * the entry point and picks the car or airplane path, while hull and effects are shared by both.
 * The result has no owner yet; the caller supplies one through the returned controller.
 */
#include "vehicles/network/RaceVehicleBuilder.h"

#include "platform/assets/ModelAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/effects/BlinkController.h"
#include "vehicles/effects/CarExplosionController.h"
#include "vehicles/effects/SmokePuffController.h"
#include "vehicles/network/MultiplayerCarController.h"

namespace baton {

namespace {

const glm::vec3 kFallbackHull{1.8f, 1.2f, 4.2f};  // metres, for a model without the named node

// A missing material is replaced by a new one on each call, so vehicles that use the default do
// not share the instance.
std::shared_ptr<engine::Material> OrDefault(const std::shared_ptr<engine::Material>& set, const char* name,
                                            engine::ShadingModel shading, glm::vec4 color) {
    return set ? set : std::make_shared<engine::Material>(name, shading, color);
}

engine::GameObject* BuildCar(const Blueprint& model, engine::Scene& scene) {
    engine::GameObject* root = InstantiateCar(model, scene, nullptr, CarAssemblyOptions{.kinematic = false});
    AddHull(scene, *root, "Body");
    root->AddComponent<VehicleMarker>()->vehicleType = VehicleType::Car;
    return root;
}

engine::GameObject* BuildPlane(const Blueprint& model, engine::Scene& scene) {
    engine::GameObject* root = model->Instantiate(scene, nullptr);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(kPlaneMass);
    AddHull(scene, *root, "Fuselage");
    root->AddComponent<PlaneController>();
    engine::GameObject* look = scene.CreateObject("LookAt", root);
    // Local to the root, so the point turns with the airplane: 2.5 m up and 9 m back, with
    // negative z as the rear.
    look->GetTransform().SetLocalPosition(glm::vec3(0.0f, kPlaneLookUp, -kPlaneLookBack));
    auto* marker = root->AddComponent<VehicleMarker>();
    marker->vehicleType = VehicleType::Airplane;
    marker->lookATransform = look;
    return root;
}

void AddEffects(engine::Scene& scene, engine::GameObject& root, const Blueprint& model,
                const RaceVehicleContent& content) {
    auto* blink = root.AddComponent<BlinkController>();
    blink->appearMaterialBlueprint =
        OrDefault(content.appearMaterial, "Appear", engine::ShadingModel::Unlit, glm::vec4(0.85f, 0.95f, 1.0f, 1.0f));
    // An empty child of the root, so the place given to the explosion follows the vehicle.
    engine::GameObject* wreckAt = scene.CreateObject("Exploded", &root);
    auto* explosion = root.AddComponent<CarExplosionController>();
    explosion->explodedGo = wreckAt;
    explosion->explodedBlueprint = model;
    explosion->explosionFxBlueprint = content.explosionFx;
    explosion->explodedMat =
        OrDefault(content.explodedMaterial, "Charred", engine::ShadingModel::Lit, glm::vec4(0.12f, 0.11f, 0.1f, 1.0f));
    root.AddComponent<SmokePuffController>()->puffBlueprint = content.smokePuff;
}

}  // namespace

// The hull is a child of the named node, so the mesh's local bounds fit it without conversion and
// it follows that node's transform. A node without a renderer still becomes the parent but gets
// the fallback box.
void AddHull(engine::Scene& scene, engine::GameObject& root, const char* name) {
    engine::Transform* node = root.GetTransform().Find(name);
    auto* renderer = node ? node->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    engine::GameObject* hull = scene.CreateObject("Hull", node ? &node->GetGameObject() : &root);
    auto* box = hull->AddComponent<engine::BoxCollider>();
    if (!renderer) {
        box->SetSize(kFallbackHull);
        // Raised by half its height, 0.6 m for a height of 1.2 m, so the bottom of the box lies at
        // the parent's origin.
        box->SetCenter(glm::vec3(0.0f, kFallbackHull.y * 0.5f, 0.0f));
        return;
    }
    const engine::Bounds bounds = renderer->LocalBounds();
    // Extents are half sizes, hence the doubling. The floor of 0.05 keeps a flat mesh from giving
    // a box without thickness: extents (0.9, 0, 2) become a size of (1.8, 0.05, 4).
    box->SetSize(glm::max(bounds.extents * 2.0f, glm::vec3(0.05f)));
    box->SetCenter(bounds.center);
}

MultiplayerCarController* BuildRaceVehicle(const Blueprint& model, VehicleType type, engine::Scene& scene,
                                           const glm::vec3& position, const glm::quat& rotation,
                                           const RaceVehicleContent& content) {
    if (!model) return nullptr;
    // Every type other than Car takes the airplane path. Either path must leave a Rigidbody on the
    // root, because the pose is set through it below.
    engine::GameObject* root = type == VehicleType::Car ? BuildCar(model, scene) : BuildPlane(model, scene);
    // Through the body, which was placed when it was added and would otherwise put the
    // object back where it was at the next step.
    auto* body = root->GetComponent<engine::Rigidbody>();
    body->SetPosition(position);
    body->SetRotation(rotation);
    AddEffects(scene, *root, model, content);
    auto* controller = root->AddComponent<MultiplayerCarController>();
    // Filled in before the controller is returned, so the label content is in place when the
    // caller goes on to OnNetworkCreated.
    controller->labelCarModule.carLabelBlueprint = content.labelBlueprint;
    controller->labelCarModule.lvlSpritesConfigSo = content.levelSprites;
    return controller;
}

}  // namespace baton
