/*
 * Dresses a car from its save and keeps its wheel mounts in step with the suspension. ApplyConfig
 * merges the save into a copy of the catalogue entry, then sends the result to the controller, the
 * paint, the body parts and the wheels. It does not move the mounts itself: the caller takes
 * SuspensionTravels before it and passes the result to KeepMountsAboveHolders afterwards.
 */
#include "vehicles/assembly/CarConfigApplyHelper.h"

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/assembly/CarConfigApply.h"

namespace baton {

void CarConfigApplyHelper::Paint(engine::GameObject& root, const glm::vec3& colorHsv) {
    engine::MaterialPropertyBlock block;
    block.SetVector("_HSV", glm::vec4(colorHsv, 0.0f));
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        // A renderer that is inactive or disabled now keeps its old block, so it needs another
        // Paint once it is shown.
        if (r->IsActiveAndEnabled()) {
            r->SetPropertyBlock(block);
        }
    }
}

void CarConfigApplyHelper::ApplyConfig(CarSave& save, const CarConfigSO& templatesConfigs,
                                       std::function<void()> callback) {
    auto* vc = GetComponent<engine::VehicleController>();
    const CarConfig* tmpl = templatesConfigs.Find(save.id);
    if (tmpl == nullptr) {
        engine::log::Error("Car config not found: {}", save.id);
        // Leaving here also means the callback does not run.
        return;
    }
    // The clone keeps this car's saved values out of the shared catalogue entry.
    CarConfig config = tmpl->Clone();
    CarConfig::ApplyValuesFromSave(config, save);
    if (vc != nullptr) {
        ApplyToCar(config, *vc);
    }
    Paint(GetGameObject(), save.look.colorHsv);
    tuningPartsApply.Apply(save);
    // Without a controller the car is still painted and given its parts, but the wheels and the
    // callback are skipped.
    if (vc != nullptr) {
        wheelsApply.ApplyWheels(save, *vc, templatesConfigs, std::move(callback));
    }
}

int CarConfigApplyHelper::GetPartsCount(CarPropTarget target) const {
    const auto& t = tuningPartsApply;
    switch (target) {
        case CarPropTarget::Spoiler:
            return static_cast<int>(t.spoilers.size());
        case CarPropTarget::Exhaust:
            return static_cast<int>(t.exhausts.size());
        case CarPropTarget::Hood:
            return static_cast<int>(t.hoods.size());
        case CarPropTarget::FrBumper:
            return static_cast<int>(t.frBumpers.size());
        case CarPropTarget::BkBumper:
            return static_cast<int>(t.bkBumpers.size());
        case CarPropTarget::FrLights:
            return static_cast<int>(t.frLights.size());
        case CarPropTarget::BkLights:
            return static_cast<int>(t.bkLights.size());
        case CarPropTarget::Skirt:
            return static_cast<int>(t.skirts.size());
        default:
            return -1;
    }
}

std::vector<float> CarConfigApplyHelper::SuspensionTravels(const engine::VehicleController& car) {
    std::vector<float> travels;
    for (const engine::VehicleWheel& w : car.Wheels())
        travels.push_back(w.collider ? w.collider->SuspensionDistance() : 0.0f);
    return travels;
}

void CarConfigApplyHelper::KeepMountsAboveHolders(engine::VehicleController& car, const std::vector<float>& before) {
    const std::vector<float> after = SuspensionTravels(car);
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        engine::WheelCollider* wheel = car.Wheels()[i].collider.Get();
        if (!wheel) continue;
        engine::Transform& mount = wheel->GetTransform();
        // If travel goes from 0.20 to 0.15, the mount drops 0.05. The shift is relative, so a
        // second call with the same `before` would move it again; take a new list before each
        // dressing.
        mount.SetLocalPosition(mount.LocalPosition() + glm::vec3(0.0f, after[i] - before[i], 0.0f));
    }
}

}  // namespace baton
