/*
 * Gathers sample wheels from rigged cars by following each controller's first wheel to its visual
 * node and copying the model found there. Copies from earlier runs are not removed, so each run
 * adds new ones.
 */
#include "vehicles/assembly/CarWheelsConfigHelper.h"

#include "platform/assets/ModelAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace baton {

std::vector<engine::GameObject*> CarWheelsConfigHelper::CollectWheels() {
    std::vector<engine::GameObject*> out;
    engine::Scene* scene = GetScene();
    // A negative startIndex counts as 0. Without a scene the loop never runs and the result is
    // empty.
    for (size_t i = static_cast<size_t>(std::max(0, startIndex)); scene && i < vehicles.size(); ++i) {
        engine::VehicleController* vc = vehicles[i].Get();
        engine::GameObject* visual = vc && !vc->Wheels().empty() ? vc->Wheels().front().visual.Get() : nullptr;
        if (visual == nullptr || visual->GetTransform().ChildCount() == 0) {
            engine::log::Error("Car {} has no fitted wheel to collect", i);
            continue;
        }
        const engine::GameObject& wheel = visual->GetTransform().GetChild(0)->GetGameObject();
        engine::GameObject* copy = engine::ModelAsset::FromObject(wheel)->Instantiate(*scene, &GetGameObject());
        copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // Numbered by list position, not by copies made: if car 1 is skipped, the names are
        // Wheel_0 and Wheel_2.
        copy->SetName("Wheel_" + std::to_string(i));
        out.push_back(copy);
    }
    return out;
}

}  // namespace baton
