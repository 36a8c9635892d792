#include "race/headless/HeadlessRaceWorld.h"

#include <optional>
#include <utility>

#include "data/CarSave.h"
#include "platform/assets/AssetStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/VehicleController.h"
#include "race/track/TrackDescription.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/audio/EngineSoundFeed.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/network/RaceVehicleBuilder.h"

namespace baton {

namespace {

constexpr const char* kSceneName = "HeadlessRace";

// Nothing draws or plays in this world: a vehicle's wheel meshes need not follow its wheels, nor
// its sound parts (the engine's sound model, what feeds it to a generator, what plays) run.
void Quieten(engine::GameObject& vehicle) {
    if (auto* car = vehicle.GetComponent<engine::VehicleController>()) car->SetPlacesVisuals(false);
    for (auto* model : vehicle.GetComponentsInChildren<engine::VehicleAudio>()) model->SetEnabled(false);
    for (auto* feed : vehicle.GetComponentsInChildren<EngineSoundFeed>()) feed->SetEnabled(false);
    for (auto* source : vehicle.GetComponentsInChildren<engine::AudioSource>()) source->SetEnabled(false);
}

}  // namespace

HeadlessRaceWorld::HeadlessRaceWorld(std::filesystem::path dir)
    : contentDir(std::move(dir)), store(std::make_shared<engine::AssetStore>(contentDir / "models")) {}

HeadlessRaceWorld::~HeadlessRaceWorld() {
    // The vehicles and track objects go before the models and the store they were built from.
    if (engine::Scene* scene = scenes.ActiveScene()) scene->DestroyAll();
}

bool HeadlessRaceWorld::LoadContent(std::string& error) {
    const int failed = catalogues.Load(contentDir);
    if (failed == 0) return true;
    error = std::to_string(failed) + " catalogue file(s) of " + contentDir.string() + " could not be read";
    return false;
}

const MapConfig* HeadlessRaceWorld::Map(const std::string& mapId) const {
    return catalogues.mapConfigsSo.mapConfigs.TryGetValue(mapId);
}

bool HeadlessRaceWorld::LoadTrack(const std::string& mapId, std::string& error) {
    std::optional<TrackDescription> description = LoadTrackDescription(TrackDescriptionPath(contentDir, mapId));
    if (!description) {
        error = "map " + mapId + " has no usable track description";
        return false;
    }
    scenes.RegisterScene(kSceneName, [this, &description](engine::Scene& scene) {
        TrackBuildOptions build;
        build.staticLayer = kTrackLayer;
        build.triggerLayer = kTriggerLayer;
        track = BuildTrack(scene, *description, build);
        auto* resources = scene.CreateObject("CarResources")->AddComponent<CarResourceManager>();
        resources->carResourcesHolder = &catalogues.carResourcesSo;
        resources->store = store;
    });
    scenes.LoadScene(kSceneName);
    loop.RunFrames(1);
    if (track.Valid()) return true;
    error = "the track of map " + mapId + " could not be built";
    return false;
}

// Every load the store has in flight, delivered before the race goes on, all read before any is
// delivered: what arrives in the middle of a race, or which loads arrive together, would
// otherwise depend on the machine's load, and the same seed would no longer give the same race.
void HeadlessRaceWorld::DeliverAll() { store->Drain(); }

Blueprint HeadlessRaceWorld::Model(const std::string& id) {
    if (auto found = models.find(id); found != models.end()) return found->second;
    const CarResource* resource = catalogues.carResourcesSo.Find(id);
    Blueprint model;
    if (resource) {
        engine::LoadHandle load = store->LoadAsync(resource->reference);
        DeliverAll();
        model = load.Model();
    }
    models.emplace(id, model);
    return model;
}

MultiplayerCarController* HeadlessRaceWorld::SpawnVehicle(const std::string& id, const std::string& ownerUserId,
                                                          CarSave save, const glm::vec3& position,
                                                          const glm::quat& rotation, bool isCarChange) {
    const Blueprint model = Model(id);
    if (!model) return nullptr;
    const VehicleType type = id == catalogues.carConfigSo.planeId ? VehicleType::Airplane : VehicleType::Car;
    RaceVehicleContent content;
    content.levelSprites = &catalogues.plLvlSpritesConfigSo;
    MultiplayerCarController* car = BuildRaceVehicle(model, type, Scene(), position, rotation, content);
    if (!car) return nullptr;
    car->Bind(true, ownerUserId);
    car->ApplyConfig(save, catalogues.carConfigSo, isCarChange);
    DeliverAll();  // the wheels: a car must stand on them from its first step
    Quieten(car->GetGameObject());
    return car;
}

}  // namespace baton
