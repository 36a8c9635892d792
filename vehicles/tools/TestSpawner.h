#pragma once
/// The car lab's spawner: puts any car of the catalogue at its own pose in the test scene,
/// hands it to the keyboard input, the speedometer and the follow camera, switches between
/// the catalogue's cars, and saves or loads the car's tuning as a car configuration file
/// (CarConfigFile.h). Never part of the game's menus.
///
/// When it starts (one frame after the scene, so every part of the scene exists) it wires its
/// buttons (reset, next, previous, save, load), loads the profile when the game runs in the
/// Test state (a scene started on its own), then spawns catalogue entry 0.
///
/// A spawned car is dressed with the profile's saved car of its model when the player owns
/// one, else with the catalogue's own look and tuning for it (no upgrades), so every model
/// drives as the catalogue describes it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"
#include "vehicles/assembly/CarResourceHandle.h"

namespace engine {
class VehicleCamera;
class VehicleController;
namespace ui {
class Button;
}
}  // namespace engine

namespace baton {

class CarConfigSO;
class CarResourceManager;
class DrivingInputBase;
class Speedometer;

class TestSpawner : public engine::Component {
public:
    // --- Scene references (optional unless said otherwise). ---
    engine::Handle<engine::ui::Button> resetButton, nextButton, prevButton, saveButton, loadButton;
    engine::Handle<engine::VehicleCamera> cameraController;
    /// The input source that drives the car (the keyboard in the lab).
    engine::Handle<DrivingInputBase> input;
    /// The car catalogue (required; not owned).
    const CarConfigSO* carConfigSO = nullptr;
    engine::Handle<Speedometer> speedometer;
    /// The scene's model loader; CarResourceManager::Instance() when empty.
    engine::Handle<CarResourceManager> carResources;
    /// Texts of car configuration files, for ApplyConfigsFromFiles.
    std::vector<std::string> configFiles;

    /// The spawned car, or null while none is ready.
    engine::VehicleController* CurrentController() const { return car.Get(); }
    const std::string& CurCarId() const { return curCarId; }
    int CurCarIndex() const { return curCarIndex; }

    /// Destroys the car (releasing its model) and spawns catalogue entry CurCarIndex.
    void Spawn();
    /// Moves `dir` entries through the catalogue (wrapping at both ends) and spawns.
    void SelectNewCar(int dir);
    /// Spawns the current car afresh.
    void ResetCar();
    /// Writes the car's configuration (id, the values read back from the car, a fresh record's
    /// values elsewhere) to CarConfigFilePath(id). False without a car or when it fails (logged).
    bool Save();
    /// Puts the car's configuration file on the car without upgrades. A missing file changes
    /// nothing; a file that cannot be read is logged and changes nothing.
    bool Load();

    /// Design time: each text of `texts` read as a car configuration replaces the catalogue
    /// entry of its id (keeping the entry's default wheels); an id the catalogue lacks logs
    /// "Config not found: <id>". Texts that are not configurations are logged and skipped.
    static void ApplyConfigsFromFiles(const std::vector<std::string>& texts, CarConfigSO& catalogue);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void WireButtons();
    void OnModelReady(const Blueprint& model);
    void DestroyCar();
    void Follow(engine::GameObject& root);
    CarResourceManager* Resources() const;

    engine::Handle<engine::GameObject> carObject;
    engine::Handle<engine::VehicleController> car;
    std::string curCarId;
    int curCarIndex = 0;
    int spawnRequest = 0;
    std::vector<engine::Subscription> clicks;
};

}  // namespace baton
