/*
 * Runs the life of one test car: requesting its model, building and dressing it, connecting input,
 * gauge and camera, and tearing it down again. Start, the buttons and ResetCar lead to Spawn,
 * which ends in OnModelReady either at once or later through a callback. curCarIndex says which
 * entry is wanted, while curCarId names the model now held, and changes only after the old car is
 * released. Save and Load work on the live car and do nothing without one.
 */
#include "vehicles/tools/TestSpawner.h"

#include <algorithm>

#include "data/CarConfigSO.h"
#include "data/CarSave.h"
#include "data/GameState.h"
#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApply.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/assembly/CarVehicle.h"
#include "vehicles/gauges/Speedometer.h"
#include "vehicles/input/DrivingInputBase.h"
#include "vehicles/network/VehicleMarker.h"
#include "vehicles/tools/CarConfigFile.h"

namespace baton {

void TestSpawner::Start() { StartRoutine(StartUp()); }

// The click handlers capture `this`, so their subscriptions go first, before the car is taken
// apart.
void TestSpawner::OnDestroy() {
    clicks.clear();
    DestroyCar();
}

engine::Routine TestSpawner::StartUp() {
    co_await engine::NextFrame{};
    WireButtons();
    // Must come before Spawn, because OnModelReady looks for the owned car in the profile and may
    // run inside Spawn.
    if (GameState::gameState == GameState::State::Test) PlayerSave::LoadPlayer();
    Spawn();
}

void TestSpawner::WireButtons() {
    const std::pair<engine::ui::Button*, void (*)(TestSpawner&)> wiring[] = {
        {resetButton.Get(), [](TestSpawner& s) { s.ResetCar(); }},
        {nextButton.Get(), [](TestSpawner& s) { s.SelectNewCar(1); }},
        {prevButton.Get(), [](TestSpawner& s) { s.SelectNewCar(-1); }},
        {saveButton.Get(), [](TestSpawner& s) { s.Save(); }},
        {loadButton.Get(), [](TestSpawner& s) { s.Load(); }},
    };
    // Buttons are optional, so empty handles are skipped. `action` is copied into the handler
    // because the array it comes from ends with this method.
    for (const auto& [button, action] : wiring) {
        if (button) clicks.push_back(button->OnClick.Subscribe([this, action = action] { action(*this); }));
    }
}

CarResourceManager* TestSpawner::Resources() const {
    return carResources ? carResources.Get() : CarResourceManager::Instance();
}

// Releases the model under curCarId, so it has to run while that still names the old car. The
// release does not depend on the object: a model that was requested but never built is released
// too.
void TestSpawner::DestroyCar() {
    if (engine::GameObject* old = carObject.Get()) old->GetScene()->Destroy(old);
    carObject.Reset();
    car.Reset();
    if (!curCarId.empty()) {
        if (CarResourceManager* resources = Resources()) resources->Release(curCarId);
    }
}

void TestSpawner::Spawn() {
    DestroyCar();
    CarResourceManager* resources = Resources();
    if (carConfigSO == nullptr || carConfigSO->carConfigs.empty() || resources == nullptr) {
        engine::log::Error("Test spawner has no car catalogue or model loader: nothing to spawn");
        return;
    }
    // An index past the end falls back to the last entry: 7 in a catalogue of 5 becomes 4. The
    // empty check above is needed first, since with no entries the upper bound would be -1, below
    // the lower one, which std::clamp does not allow.
    curCarIndex = std::clamp(curCarIndex, 0, static_cast<int>(carConfigSO->carConfigs.size()) - 1);
    curCarId = carConfigSO->carConfigs[static_cast<std::size_t>(curCarIndex)].id;
    // A model that arrives after another spawn was asked for is not wanted any more.
    const int request = ++spawnRequest;
    // The callback may run after the spawner is gone, so it holds a handle instead of `this`. The
    // number covers the other case: if request 3 is still loading when request 4 is made, the
    // callback of 3 finds spawnRequest at 4 and does nothing.
    engine::Handle<TestSpawner> self(this);
    Blueprint model = resources->GetBlueprint(curCarId, [self, request](const Blueprint& ready) {
        if (TestSpawner* s = self.Get(); s && s->spawnRequest == request) s->OnModelReady(ready);
    });
    // A model returned directly is built now; the callback is for one that arrives later.
    if (model) OnModelReady(model);
}

void TestSpawner::OnModelReady(const Blueprint& model) {
    engine::GameObject* root = InstantiateCar(model, *GetScene(), nullptr, CarAssemblyOptions{.kinematic = false});
    // On failure the handles stay empty as DestroyCar left them, so CurrentController() is null
    // and Save and Load return false.
    if (root == nullptr) return;
    root->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    carObject = root;
    car = root->GetComponent<engine::VehicleController>();
    auto profile = PlayerSave::Instance();
    // Starts as a bare record with just the id, and is replaced by a clone of the first owned car
    // with that id. Dressing works on the clone, so the profile's own record is not handed out.
    CarSave save;
    save.id = curCarId;
    if (profile) {
        auto owned = std::find_if(profile->cars.begin(), profile->cars.end(),
                                  [&](const CarSave& c) { return c.id == curCarId; });
        if (owned != profile->cars.end()) save = owned->Clone();
    }
    if (auto* helper = root->GetComponent<CarConfigApplyHelper>()) helper->ApplyConfig(save, *carConfigSO, {});
    IVehicle* vehicle = CarVehicle::VehicleOf(*root);
    if (DrivingInputBase* in = input.Get()) in->SetTarget(vehicle);
    if (Speedometer* gauge = speedometer.Get()) gauge->SetVehicle(vehicle);
    Follow(*root);
}

void TestSpawner::Follow(engine::GameObject& root) {
    engine::VehicleCamera* camera = cameraController.Get();
    if (camera == nullptr) return;
    // Stands in for a car without a VehicleMarker, supplying the default look distance and height.
    const VehicleMarker framing;
    const VehicleMarker* marker = root.GetComponent<VehicleMarker>();
    camera->mode = engine::VehicleCamera::Mode::SmoothFollow;
    camera->SetTarget(&root);
    camera->distance = (marker ? marker : &framing)->lookDistance;
    camera->height = (marker ? marker : &framing)->lookHeight;
    // Comes last, so that the jump uses the new target, distance and height.
    camera->Snap();
}

void TestSpawner::SelectNewCar(int dir) {
    const int count = carConfigSO ? static_cast<int>(carConfigSO->carConfigs.size()) : 0;
    if (count == 0) return;
    // With 5 entries, 4 + 1 gives 5 and wraps to 0, and 0 - 1 gives -1 and wraps to 4. Larger
    // steps are not carried over: 3 + 3 also lands on 0.
    curCarIndex += dir;
    if (curCarIndex >= count) curCarIndex = 0;
    if (curCarIndex < 0) curCarIndex = count - 1;
    Spawn();
}

void TestSpawner::ResetCar() { Spawn(); }

// The file path depends on the car's id, so each model has its own file and a new save goes to the
// same place as the last.
bool TestSpawner::Save() {
    engine::VehicleController* c = car.Get();
    if (c == nullptr) return false;
    CarConfig config;
    config.id = curCarId;
    CopyFromCar(config, *c);
    const auto file = CarConfigFilePath(curCarId);
    if (!WriteCarConfigFile(config, file)) return false;
    engine::log::Info("Car config saved to {}", file.string());
    return true;
}

// Changes the car in place without a respawn, so it keeps its position.
bool TestSpawner::Load() {
    engine::VehicleController* c = car.Get();
    if (c == nullptr) return false;
    const std::optional<CarConfig> config = ReadCarConfigFile(CarConfigFilePath(curCarId));
    if (!config) return false;
    ApplyToCarRaw(*config, *c);
    return true;
}

void TestSpawner::ApplyConfigsFromFiles(const std::vector<std::string>& texts, CarConfigSO& catalogue) {
    int index = 0;
    for (const std::string& text : texts) {
        // The counter advances for skipped texts too, so the name in the log gives the text's
        // position in the list, from 0.
        std::optional<CarConfig> config = ParseCarConfig(text, "text " + std::to_string(index++));
        if (!config) continue;
        auto entry = std::find_if(catalogue.carConfigs.begin(), catalogue.carConfigs.end(),
                                  [&](const CarConfig& c) { return c.id == config->id; });
        if (entry == catalogue.carConfigs.end()) {
            engine::log::Error("Config not found: {}", config->id);
            continue;
        }
        // Must precede the assignment below, which overwrites the whole entry. Replacing in place
        // also keeps the catalogue's order, and with it the meaning of curCarIndex.
        config->defaultWheelId = entry->defaultWheelId;
        *entry = *config;
    }
}

}  // namespace baton
