/*
 * Swaps the wheel models of one car. ApplyWheels gives back the set requested last, settles the
 * new id and requests it; OnCarBlueprintReady does the fitting, either directly or from the load
 * callback. The callback captures this helper by pointer, so the helper must stay alive and in
 * place while a load is pending.
 */
#include "vehicles/assembly/WheelsApplyHelper.h"

#include <glm/gtc/constants.hpp>

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "platform/assets/ModelAsset.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {

namespace {

// The manager of the car's own world: a process that runs several worlds at once (a fleet of
// bots) has one in each, and the one made last may be gone while the others still race.
CarResourceManager* ManagerOf(const engine::VehicleController& vc) {
    const engine::Scene* scene = vc.GetScene();
    CarResourceManager* own = scene ? scene->FindObjectOfType<CarResourceManager>() : nullptr;
    return own ? own : CarResourceManager::Instance();
}

}  // namespace

void WheelsApplyHelper::ApplyWheels(CarSave& carSave, engine::VehicleController& vc, const CarConfigSO& carConfigSo,
                                    std::function<void()> callback) {
    doneCallback = std::move(callback);
    CarResourceManager* manager = ManagerOf(vc);
    if (manager == nullptr) {
        engine::log::Error("No car resource manager to load wheels from");
        return;
    }
    if (!prevWheelId.empty()) {
        // Also runs when the same id is chosen again: a finished load is given back and then
        // requested afresh.
        manager->Release(prevWheelId);
    }
    if (carSave.look.wheelId.empty()) {
        if (const CarConfig* cfg = carConfigSo.Find(carSave.id)) {
            carSave.look.wheelId = cfg->defaultWheelId;
        }
    }
    prevWheelId = carSave.look.wheelId;
    // The car may be destroyed while the load runs, so the callback keeps a handle it can test
    // instead of the reference.
    engine::Handle<engine::VehicleController> target(&vc);
    Blueprint now = manager->GetBlueprint(carSave.look.wheelId, [this, target](Blueprint model) {
        if (model && target) {
            OnCarBlueprintReady(model, *target.Get());
        }
    });
    // A set returned at once means the callback was not kept, so the wheels are not fitted twice.
    if (now) {
        OnCarBlueprintReady(now, vc);
    }
}

namespace {

// Extents are half sizes, so y is half the height of the first renderer found. Zero means there is
// none, and the caller then leaves the scale alone.
float HalfHeight(engine::GameObject& copy) {
    auto* r = copy.GetComponentInChildren<engine::MeshRenderer>(true);
    return r != nullptr ? r->LocalBounds().extents.y : 0.0f;
}

}  // namespace

void WheelsApplyHelper::OnCarBlueprintReady(const Blueprint& model, engine::VehicleController& vc) {
    auto& wheels = vc.Wheels();
    for (size_t i = 0; i < wheels.size(); ++i) {
        engine::GameObject* node = wheels[i].visual.Get();
        if (node == nullptr || node->GetScene() == nullptr) {
            continue;
        }
        // Only the first child counts as the fitted wheel. It is removed at once so that the new
        // copy does not end up behind it and take its place in the next swap.
        if (node->GetTransform().ChildCount() > 0) {
            node->GetScene()->DestroyImmediate(&node->GetTransform().GetChild(0)->GetGameObject());
        }
        engine::GameObject* copy = model->Instantiate(*node->GetScene(), node);
        engine::Transform& t = copy->GetTransform();
        t.SetLocalPosition(glm::vec3(0.0f));
        // The half turn points the copy's +x axis to -x; odd wheels keep the model's own
        // direction.
        t.SetLocalRotation(i % 2 == 0 ? glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) : glm::quat(1, 0, 0, 0));
        float half = HalfHeight(*copy);
        engine::WheelCollider* collider = wheels[i].collider.Get();
        if (half > 0.0f && collider != nullptr) {
            // A collider radius of 0.35 and a half height of 0.25 give a scale of 1.4.
            t.SetLocalScale(glm::vec3(collider->Radius() / half));
        }
    }
    // Runs once per fitting, even if some wheels were skipped for lack of a node.
    if (doneCallback) {
        doneCallback();
    }
}

}  // namespace baton
