/*
 * Drives the display of one car from request to removal. ShowCar clears the previous car and asks
 * the resource manager for a model, which comes back at once or through a callback; both ways end
 * in InstantiateBlueprint. The current id and the instance handle together decide whether a late
 * model is still wanted.
 */
#include "menus/DisplayCarModule.h"

#include "data/CarConfigSO.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarResourceManager.h"

namespace baton {

engine::MeshRenderer* DisplayCarModule::PlaceholderRenderer() {
    // Looked up once, after a placeholder is set; a missing renderer is remembered too.
    if (!rendererLooked_ && placeholder != nullptr) {
        placeholderRenderer_ = placeholder->GetComponent<engine::MeshRenderer>();
        rendererLooked_ = true;
    }
    return placeholderRenderer_;
}

void DisplayCarModule::ShowPlaceholder(bool visible) {
    if (engine::MeshRenderer* r = PlaceholderRenderer()) r->SetEnabled(visible);
}

void DisplayCarModule::ShowCar(const CarSave& save, std::function<void()> callback) {
    // Must come before curId_ changes, since it releases the model under the old id.
    Release();
    readyCallback = std::move(callback);
    carSave = save;
    ShowPlaceholder(true);
    curId_ = save.id;
    CarResourceManager* manager = CarResourceManager::Instance();
    if (manager == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    auto onLoaded = [this, alive, id = curId_](Blueprint m) {
        // The alive test comes first because the other two read members of this module. The id
        // test drops models of earlier cars, and the handle test prevents a second car when the
        // same id was requested twice.
        if (!alive.expired() && id == curId_ && !blueprintInstance) {
            OnBlueprintLoaded(std::move(m));
        }
    };
    if (Blueprint now = manager->GetBlueprint(curId_, onLoaded)) {
        blueprint = std::move(now);
        InstantiateBlueprint();
    }
}

void DisplayCarModule::OnBlueprintLoaded(Blueprint model) {
    blueprint = std::move(model);
    InstantiateBlueprint();
}

void DisplayCarModule::InstantiateBlueprint() {
    if (!blueprint || placeholder == nullptr || placeholder->GetScene() == nullptr) {
        return;
    }
    engine::GameObject* car = InstantiateCar(blueprint, *placeholder->GetScene(), placeholder);
    engine::Transform& t = car->GetTransform();
    t.SetPositionAndRotation(placeholder->GetTransform().Position() + glm::vec3(0.0f, 0.4f, 0.0f),
                             placeholder->GetTransform().Rotation());
    blueprintInstance = car->Handle();
    ShowPlaceholder(false);
    ApplyConfig();
    if (readyCallback) readyCallback();
    EOnBlueprintReady.Invoke(car);
}

void DisplayCarModule::ApplyConfig() {
    engine::GameObject* car = blueprintInstance.Get();
    // While the model is loading there is no car to dress, but a save given to UpdateConfig is
    // kept in carSave and used once the car is created.
    if (car == nullptr || templatesConfigs == nullptr) {
        return;
    }
    if (auto* helper = car->GetComponent<CarConfigApplyHelper>()) {
        helper->ApplyConfig(carSave, *templatesConfigs, nullptr);
    }
}

void DisplayCarModule::UpdateConfig(const CarSave& newSave) {
    carSave = newSave;
    ApplyConfig();
}

void DisplayCarModule::Release() {
    ShowPlaceholder(false);
    if (engine::GameObject* car = blueprintInstance.Get()) {
        if (engine::Scene* scene = car->GetScene()) scene->Destroy(car);
    }
    blueprintInstance = {};
    // Clearing the id afterwards means a repeated Release gives the model back only once, and that
    // a pending load no longer matches.
    if (!curId_.empty()) {
        if (CarResourceManager* manager = CarResourceManager::Instance()) manager->Release(curId_);
    }
    curId_.clear();
}

}  // namespace baton
