/*
 * Runs the life of the player's car in a stunt scene, from spawn through the loss of controls to
 * the next respawn. Spawn asks for the model, which may arrive at once or later; OnBlueprintReady
 * then builds, places and dresses the car, and BindCar connects it to input and gauge.
 * OnDisableInputTrigger and FixedUpdate pass the end of the run-up and a fall on to the event's
 * rules, which answer through the ResetCar callback. The flags controlsTaken and fellReported hold
 * for one car and are cleared by BindCar.
 */
#include "stunts/session/StuntController.h"

#include <algorithm>

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "data/PlayerSave.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "race/StandardGameInput.h"
#include "stunts/session/StuntPointsController.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/assembly/CarVehicle.h"
#include "vehicles/audio/MusicController.h"
#include "vehicles/cameras/CameraSetDistanceCtrl.h"
#include "vehicles/cameras/Resettable.h"
#include "vehicles/gauges/Speedometer.h"
#include "vehicles/input/VehicleTouchInput.h"
#include "vehicles/network/RaceVehicleBuilder.h"
#include "vehicles/track/ExitController.h"

namespace baton {

namespace {

constexpr float kSpawnLift = 0.4f;  // metres: the car drops onto its wheels

// The layer is set on every descendant too, because colliders may sit on child objects.
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.GetTransform().Children())
        SetLayerRecursively(child->GetGameObject(), layer);
}

// The profile's saved car of `id`; a profile that does not own it (a broken or edited profile)
// races the catalogue's own look of the model.
CarSave SaveOf(const std::string& id) {
    // With no profile, or no owned car of this id, the save that goes back carries nothing but the
    // id.
    CarSave save;
    save.id = id;
    std::shared_ptr<PlayerSave> profile = PlayerSave::Instance();
    if (!profile) return save;
    auto owned = std::find_if(profile->cars.begin(), profile->cars.end(), [&](const CarSave& c) { return c.id == id; });
    if (owned != profile->cars.end()) return owned->Clone();
    engine::log::Error("The selected car {} is not among the owned cars; it runs in the catalogue's look", id);
    return save;
}

}  // namespace

StuntController::StuntController() { instance = this; }

StuntController::~StuntController() {
    // If a newer session has already registered itself, the older one's destruction must leave
    // that pointer alone.
    if (instance == this) instance = nullptr;
}

void StuntController::Start() {
    // Must come before Spawn, which reads the selected car from the profile.
    PlayerSave::LoadPlayer();
    Spawn();
    for (const auto& manager : windowManagers)
        if (WindowManager* m = manager.Get()) m->Init({this});
    for (const auto& part : resettables)
        if (Resettable* r = part.Get()) r->Init();
    // The callback holds a handle, not a bare pointer, so a call after this component is gone does
    // nothing.
    engine::Handle<StuntController> self(this);
    if (StuntPointsController* rules = stuntPointsController.Get())
        rules->Init([self] {
            if (self) self->ResetCar();
        });
    if (StandardGameInput* buttons = standardGameInput.Get()) buttons->exitInterface = this;
    if (MusicController* music = MusicController::Instance()) music->PlayNextRace();
}

void StuntController::OnDestroy() { DestroyCar(); }

CarResourceManager* StuntController::Resources() const {
    return carResources ? carResources.Get() : CarResourceManager::Instance();
}

void StuntController::Spawn() {
    std::shared_ptr<PlayerSave> profile = PlayerSave::Instance();
    carId = profile ? profile->selectedCarId : std::string();
    // No profile or an empty selection falls back to the first car of the catalogue.
    if (carId.empty() && carConfigSO && !carConfigSO->carConfigs.empty()) {
        carId = carConfigSO->carConfigs.front().id;
        engine::log::Error("No car is selected; the stunt runs with {}", carId);
    }
    CarResourceManager* resources = Resources();
    if (!resources || !carConfigSO || carId.empty()) {
        engine::log::Error("The stunt session has no car model loader, catalogue or car: no car is spawned");
        return;
    }
    // A model that arrives after another spawn was asked for is not wanted any more.
    const int request = ++spawnRequest;
    // Each request carries its number: if a reset raises spawnRequest from 1 to 2 while the first
    // model is still loading, the callback holding 1 is dropped and no second car appears.
    engine::Handle<StuntController> self(this);
    Blueprint model = resources->GetBlueprint(carId, [self, request](const Blueprint& ready) {
        if (StuntController* s = self.Get(); s && s->spawnRequest == request) s->OnBlueprintReady(ready);
    });
    // A model handed back directly is used now; an empty return leaves the work to the callback.
    if (model) OnBlueprintReady(model);
}

void StuntController::OnBlueprintReady(const Blueprint& model) {
    engine::GameObject* root = InstantiateCar(model, *GetScene(), nullptr, CarAssemblyOptions{.kinematic = false});
    // carObject stays empty after this, so neither the run-up trigger nor the fall check acts.
    if (!root) {
        engine::log::Error("The car model {} could not be loaded: no car is spawned", carId);
        return;
    }
    AddHull(*GetScene(), *root, "Body");
    root->GetTransform().SetPositionAndRotation(GetTransform().Position() + glm::vec3(0.0f, kSpawnLift, 0.0f),
                                                GetTransform().Rotation());
    // Runs after AddHull so that objects added there get the car's layer as well.
    SetLayerRecursively(*root, carLayer);
    FollowCar(*root);
    DressCar(*root);
    BindCar(*root);
}

void StuntController::FollowCar(engine::GameObject& root) {
    engine::VehicleCamera* camera = cameraController.Get();
    if (!camera) return;
    camera->SetTarget(&root);
    camera->Snap();
}

void StuntController::DressCar(engine::GameObject& root) {
    auto* helper = root.GetComponent<CarConfigApplyHelper>();
    auto* vehicle = root.GetComponent<engine::VehicleController>();
    if (!helper || !vehicle) return;
    CarSave save = SaveOf(carId);
    // The travels are read before ApplyConfig so that KeepMountsAboveHolders gets the values from
    // before the configuration was applied.
    const std::vector<float> travels = CarConfigApplyHelper::SuspensionTravels(*vehicle);
    // The catalogue can be dereferenced here because Spawn refuses to load a model without one.
    helper->ApplyConfig(save, *carConfigSO, {});
    CarConfigApplyHelper::KeepMountsAboveHolders(*vehicle, travels);
}

void StuntController::BindCar(engine::GameObject& root) {
    carObject = &root;
    car = root.GetComponent<engine::VehicleController>();
    // A fresh car may lose its controls and be reported as fallen once more.
    controlsTaken = false;
    fellReported = false;
    IVehicle* vehicle = CarVehicle::VehicleOf(root);
    DrivingInputBase* input = PickInput();
    inputController = input;
    if (input) {
        input->SetTarget(vehicle);
        // The input component outlives the car, so the lock set by OnDisableInputTrigger has to be
        // lifted for the next one.
        input->SetIsInteractable(true);
    }
    if (Speedometer* gauge = speedometer.Get(); gauge && vehicle) {
        gauge->SetVehicle(vehicle);
        gauge->SetMaxSpeed(vehicle->MaxSpeed());
        gauge->SetMaxRpm(vehicle->MaxRpm());
    }
}

DrivingInputBase* StuntController::PickInput() {
    return PickDrivingInput(touchInput.Get(), touchInputInitialised, standardInput.Get(), useStandardInput);
}

void StuntController::OnDisableInputTrigger() {
    // controlsTaken turns away the car's further colliders until BindCar clears it; inactiveMode
    // only covers the calls made while the controls are being taken.
    if (inactiveMode || controlsTaken || !carObject) return;
    inactiveMode = true;
    controlsTaken = true;
    if (DrivingInputBase* input = inputController.Get()) input->SetIsInteractable(false);
    if (CameraSetDistanceCtrl* camera = cameraSetDistanceCtrl.Get()) camera->OnCameraTrigger();
    inactiveMode = false;
    // Scoring starts last, with the controls already gone and inactiveMode back to false.
    if (StuntPointsController* rules = stuntPointsController.Get()) rules->CalculateScores();
}

void StuntController::ResetCar() {
    inactiveMode = false;
    DestroyCar();
    for (const auto& part : resettables)
        if (Resettable* r = part.Get()) r->DoReset();
    // Comes after the resettables because a model that is ready at once is bound within this call,
    // and a later reset would then act on the new car.
    Spawn();
}

void StuntController::DestroyCar() {
    if (engine::GameObject* old = carObject.Get()) old->GetScene()->Destroy(old);
    // Cleared right away, so Car() and CarObject() give null until the next model has arrived and
    // been bound.
    carObject.Reset();
    car.Reset();
}

void StuntController::FixedUpdate() {
    engine::GameObject* root = carObject.Get();
    // A car exactly at fallHeight still counts as on the scene. fellReported limits the report to
    // one per car, although the car keeps falling on the following steps.
    if (!root || fellReported || root->GetTransform().Position().y >= fallHeight) return;
    fellReported = true;
    engine::log::Info("The car fell off the stunt scene");
    if (StuntPointsController* rules = stuntPointsController.Get()) rules->OnCarFell();
}

void StuntController::Exit() {
    if (ExitController* exit = exitController.Get()) {
        exit->ReturnToLobby();
        return;
    }
    engine::log::Error("The stunt session has no way back to {}", "MainMenu");
}

}  // namespace baton
