#include "vehicles/assembly/CarAssembly.h"

#include <algorithm>

#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/audio/CarSounds.h"

namespace baton {

namespace {

constexpr const char* kHolders[4] = {"WheelHolder_FL", "WheelHolder_FR", "WheelHolder_RL", "WheelHolder_RR"};
constexpr float kMinRadius = 0.1f;  // metres; a holder on the ground still gets a usable wheel

void AddShadow(engine::Scene& scene, engine::GameObject& root) {
    auto* body = root.GetTransform().Find("Body");
    auto* r = body ? body->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    engine::Bounds b = r ? r->LocalBounds() : engine::Bounds{glm::vec3(0.0f), glm::vec3(0.9f, 0.5f, 2.1f)};
    engine::GameObject* shadow = scene.CreateObject("Shadow", &root);
    auto* s = shadow->AddComponent<engine::ContactShadow>();
    s->halfWidth = b.extents.x * 1.25f;
    s->halfLength = b.extents.z * 1.15f;
    shadow->GetTransform().SetLocalPosition({b.center.x, 0.0f, b.center.z});
}

}  // namespace

engine::GameObject* InstantiateCar(const Blueprint& model, engine::Scene& scene, engine::GameObject* parent,
                                   const CarAssemblyOptions& options) {
    if (!model) {
        return nullptr;
    }
    engine::GameObject* root = model->Instantiate(scene, parent);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetKinematic(options.kinematic);
    auto* vc = root->AddComponent<engine::VehicleController>();
    for (const char* name : kHolders) {
        engine::Transform* holder = root->GetTransform().Find(name);
        if (holder == nullptr) {
            continue;
        }
        // The controller moves the visual node to the collider's suspension
        // point every frame, so the collider sits on its own object, one full
        // suspension travel above the holder: a hanging wheel shows at the holder.
        engine::GameObject* mount = scene.CreateObject(std::string(name) + "Collider", root);
        auto* wheel = mount->AddComponent<engine::WheelCollider>();
        wheel->SetRadius(std::max(kMinRadius, holder->LocalPosition().y));
        mount->GetTransform().SetLocalPosition(holder->LocalPosition() + glm::vec3(0, wheel->SuspensionDistance(), 0));
        vc->AddWheel(*wheel, &holder->GetGameObject());
    }
    // A car held on a stand does not run the vehicle model, so its wheels stay
    // where the model put them; dressing it still writes onto the controller.
    vc->SetEnabled(!options.kinematic);
    if (!options.kinematic) AddCarSounds(*root);
    auto* helper = root->AddComponent<CarConfigApplyHelper>();
    helper->tuningPartsApply = TuningPartsApplyHelper::FromModel(*root);
    AddShadow(scene, *root);
    return root;
}

}  // namespace baton
