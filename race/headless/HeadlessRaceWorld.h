#pragma once
/// The windowless world a race runs in: the content's catalogues, one track scene of a scene
/// manager of its own driven by a loop on the virtual clock, and the race vehicles built in it
/// from the catalogue's models. Nothing renders and nothing touches a socket, so a race runs as
/// fast as the machine allows; a headless race of bots and a bot client both build on it.
///
/// The world owns its scene manager and loop; the engine's clock is the loop's (Time is reset
/// when the world is made), so one world runs at a time in a process.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "data/ContentCatalogues.h"
#include "platform/core/Loop.h"
#include "platform/core/SceneManager.h"
#include "race/track/TrackBuilder.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace engine {
class AssetStore;
}

namespace baton {

class CarSave;
class MultiplayerCarController;
struct MapConfig;

class HeadlessRaceWorld {
public:
    /// Physics layers of the track's solid parts and of its trigger volumes; the vehicles keep
    /// layer 0, so an airplane can be made to explode on the track and not on another vehicle.
    static constexpr int kTrackLayer = 1;
    static constexpr int kTriggerLayer = 2;

    explicit HeadlessRaceWorld(std::filesystem::path contentDir);
    ~HeadlessRaceWorld();
    HeadlessRaceWorld(const HeadlessRaceWorld&) = delete;
    HeadlessRaceWorld& operator=(const HeadlessRaceWorld&) = delete;

    /// Reads the catalogues; false with `error` set when one of them fails.
    bool LoadContent(std::string& error);
    /// The map's race settings, or nullptr for a map the catalogue does not know.
    const MapConfig* Map(const std::string& mapId) const;
    /// Builds the track of `mapId` into the world's scene; false with `error` set when the map
    /// has no usable track.
    bool LoadTrack(const std::string& mapId, std::string& error);

    /// The model of a car (or the airplane) by catalogue id, loaded once; null when it has none.
    Blueprint Model(const std::string& id);
    /// A race vehicle of model `id` owned by this process under `ownerUserId`, dressed in `save`,
    /// at the pose; nullptr when the model is missing.
    MultiplayerCarController* SpawnVehicle(const std::string& id, const std::string& ownerUserId, CarSave save,
                                           const glm::vec3& position, const glm::quat& rotation, bool isCarChange);

    const ContentCatalogues& Catalogues() const { return catalogues; }
    const BuiltTrack& Track() const { return track; }
    engine::Scene& Scene() const { return *scenes.ActiveScene(); }
    engine::Loop& Loop() { return loop; }

private:
    void DeliverAll();

    std::filesystem::path contentDir;
    ContentCatalogues catalogues;
    std::shared_ptr<engine::AssetStore> store;
    std::map<std::string, Blueprint> models;
    engine::SceneManager scenes;
    engine::Loop loop{scenes};
    BuiltTrack track;
};

}  // namespace baton
