#pragma once
/// The online race in a track's scene. Every client of the room runs its own copy: it loads the
/// car models the race needs, marks itself ready, waits for the other players, spawns its own
/// player's car on the network and counts down; from then on it watches only its own player's
/// car. The race is a relay of legs (RelayLegs): at each counted line crossing the car is
/// removed and the next vehicle of the room's "AddCars" list appears at the reset point. After
/// every counted crossing the client sends its player's record to all clients
/// ("ReceiveGameData"), so every client ranks all players by total time (RaceRecords). The
/// finish window opens on the last crossing with the player's record already complete.
///
/// Phases: LoadingModels -> WaitingForPlayers -> CountingDown -> Racing -> Finished (the finish
/// window is open) -> Leaving (room left, menu loaded, service disconnected).
///
/// Waiting for players counts only those still in the room; a player who is not ready
/// readyTimeout seconds (wall clock) after this one is dropped from the race. A player who
/// leaves keeps his last record and his place. Leaving when the connection is already lost goes
/// straight back to the menu.
///
/// Scene references are set by the scene builder and belong to the scene; optional ones may be
/// left empty. `Instance` is the live session of the running race scene.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/CarSave.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/net/NetCallbacks.h"
#include "race/session/PlayerGameData.h"
#include "race/session/RaceRecords.h"
#include "race/session/RelayLegs.h"
#include "vehicles/assembly/CarResourceHandle.h"
#include "vehicles/network/IRaceSession.h"
#include "vehicles/track/IExit.h"

namespace engine {
class VehicleCamera;
namespace net {
class NetClient;
}
}  // namespace engine

namespace baton {

class CarConfigSO;
class CarResourceManager;
class ChoresRaceController;
class CountdownController;
class DrivingInputBase;
class ExitController;
class MapConfigsSO;
class NetVehiclePool;
class RaceNetwork;
class RaceRoomEntry;
class ScreenFX;
class Speedometer;
class StandardGameInput;
class VehicleTouchInput;
class WindowManager;
struct MapConfig;

class StandardNetGame : public engine::Component, public IRaceSession, public IExit, public engine::net::INetCallbacks {
public:
    /// The remote call of the race data exchange: (user id, record JSON).
    static constexpr const char* kReceiveGameData = "ReceiveGameData";

    enum class Phase { LoadingModels, WaitingForPlayers, CountingDown, Racing, Finished, Leaving };

    /// The session of the running race scene, or nullptr.
    static StandardNetGame* Instance() { return instance; }

    StandardNetGame();
    ~StandardNetGame() override;

    // ---- scene references --------------------------------------------------
    engine::Handle<engine::VehicleCamera> cameraController;
    engine::Handle<ScreenFX> screenFx;
    /// The on-screen driving input and the desktop one (keyboard, or a scripted driver).
    engine::Handle<VehicleTouchInput> touchInput;
    engine::Handle<DrivingInputBase> standardInput;
    const CarConfigSO* carConfigSO = nullptr;
    const MapConfigsSO* mapConfigsSo = nullptr;
    /// One start node per room slot (at least 8).
    std::vector<engine::Handle<engine::GameObject>> spawnPoints;
    engine::Handle<StandardGameInput> gameInput;
    engine::Handle<CountdownController> countdownController;
    engine::Handle<WindowManager> windowManager;
    /// The HUD's own windows (settings), initialised with the race windows; optional.
    engine::Handle<WindowManager> hudWindowManager;
    engine::Handle<Speedometer> speedometer;
    engine::Handle<ExitController> exitController;
    engine::Handle<ChoresRaceController> choresRaceController;
    /// The scene's car model loader; CarResourceManager::Instance() when empty.
    engine::Handle<CarResourceManager> carResources;
    /// Gets a scene started without the menu into a room first (optional).
    engine::Handle<RaceRoomEntry> roomEntry;

    // ---- settings ------------------------------------------------------------
    /// How the track's airplanes fly: the designer values every client gives every airplane of
    /// the race (PlaneController), so remote copies fly the way their owner's does.
    struct AirplaneFlight {
        float forwardSpeed = 40.0f;   ///< m/s
        float rotationSpeed = 30.0f;  ///< degrees per second of pitch and yaw, before rotSpring
        float rollSpeed = 30.0f;
        float rotSpring = 30.0f;
    };
    AirplaneFlight airplaneFlight;
    /// Layers whose contact destroys an airplane (all by default).
    uint32_t planeKillingLayers = ~0u;
    /// Drive with standardInput rather than the on-screen input (desktop builds).
    bool useStandardInput = false;
    /// Seconds (wall clock) to wait for players who are not ready, after this client is.
    double readyTimeout = 30.0;
    /// The wall clock of readyTimeout, seconds; a steady clock by default (tests replace it).
    std::function<double()> wallClock;
    /// The room service (not owned; must outlive the session), set before the session starts;
    /// when null the session serves itself from `client` (the game's shared client when null)
    /// with race vehicles built by `vehiclePool`.
    RaceNetwork* network = nullptr;
    engine::net::NetClient* client = nullptr;
    engine::Handle<NetVehiclePool> vehiclePool;

    // ---- state -----------------------------------------------------------------
    Phase CurrentPhase() const { return phase; }
    /// The map of the room property "MapId", or nullptr.
    const MapConfig* CurrentMapConfig() const;
    std::string CurrentMapId() const;
    bool IsLocalPlayer(const std::string& userId) const;
    const engine::net::NetPlayer* LocalPlayer() const;
    std::string LocalUserId() const;
    RaceRecords& Records() { return records; }
    const RaceRecords& Records() const { return records; }
    /// Every record in finishing order.
    std::vector<RaceRecords::Entry> GameDataSortedByPlaces() const { return records.SortedByPlaces(); }
    float CalcTotalTime(const std::vector<float>& laps) const { return records.CalcTotalTime(laps); }
    const std::map<std::string, CarSave>& CarSavePerPlayer() const { return carSavePerPlayer; }
    const std::vector<std::string>& AddCarIds() const { return addCarIds; }
    /// Counted crossings of the local player so far, and the line he must cross next.
    int LocalLap() const { return relay ? relay->LocalLap() : 0; }
    FinishMode LocalDirection() const { return relay ? relay->Expected() : FinishMode::Finish; }
    bool LocalIsRaceStarted() const { return localIsRaceStarted; }
    MultiplayerCarController* LocalPlayerCar() const { return localPlayerCar.Get(); }
    DrivingInputBase* InputController() const { return inputController.Get(); }
    engine::GameObject* LocalStartTransform() const { return localStartTransform.Get(); }
    /// Players dropped for not getting ready in time (user ids).
    const std::set<std::string>& DroppedPlayers() const { return dropped; }

    // ---- what the vehicles call (IRaceSession) -----------------------------------
    void InitVehicle(MultiplayerCarController& car, engine::net::NetObject& info, bool isCarChange) override;
    void OnLapFinish(const std::string& ownerUserId, FinishMode mode, engine::Transform& triggerNode,
                     MultiplayerCarController& car) override;
    std::optional<RacePlayerInfo> GetPlayerGameData(const std::string& userId) const override;
    glm::vec3 LocalResetPos() const override { return localReset.position; }
    glm::quat LocalResetRot() const override { return localReset.rotation; }
    void SetLocalReset(const glm::vec3& position, const glm::quat& rotation) override;
    uint32_t PlaneKillingLayers() const override { return planeKillingLayers; }
    engine::VehicleCamera* FollowCamera() override { return cameraController.Get(); }
    ScreenFX* ScreenFx() override { return screenFx.Get(); }
    SyncFactors SyncLerps() const override;

    // ---- race data exchange ------------------------------------------------------
    /// Sends `playerId`'s record to every client, this one included.
    void SendGameData(const std::string& playerId);
    /// Stores the record `dataJson` under `playerId` (replacing what was there). A record that
    /// does not parse, or an older copy of the local player's own record, is logged and ignored.
    void ReceiveGameData(const std::string& playerId, const std::string& dataJson);

    /// Leaves the race: saves the chore progress, leaves the room and, once it is left, loads
    /// the menu and disconnects. Without a connection or a room it goes to the menu at once.
    void Exit() override;
    /// The countdown is over: the local car may be driven.
    void OnCountdownEnd();

    // ---- service callbacks -----------------------------------------------------------
    void OnPlayerPropertiesUpdate(const engine::net::NetPlayer& player,
                                  const engine::net::PropertyTable& changed) override;
    void OnPlayerLeftRoom(const engine::net::NetPlayer& player) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& reason) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void EnterPhase(Phase next);
    engine::Routine StartSequence();
    bool RoomIsSet() const;
    void ReadPlayers();
    void ReadPlayer(const engine::net::NetPlayer& player, std::size_t index);
    CarSave ReadCarSave(const engine::net::NetPlayer& player) const;
    void ReadAdditionalCars();
    /// `id` when the car resources know it, else the default car (logged with `what`).
    std::string KnownModel(const std::string& id, const std::string& what) const;
    /// The catalogue's first car: what a player with a broken or unknown car races in.
    std::string DefaultCarId() const;
    void RequestModel(const std::string& id);
    void OnModelDelivered(const std::string& id, const Blueprint& model);
    bool ModelsLoaded() const;
    void RegisterModels();
    void MarkReady();
    bool EveryoneReady() const;
    bool ReadyTimedOut() const;
    void DropUnreadyPlayers();
    void SpawnLocalCar();
    void InitRaceParts();
    void TryStartCountdown();
    void BindLocalVehicle(MultiplayerCarController& car);
    DrivingInputBase* PickInput();
    void RetireVehicle(MultiplayerCarController& car);
    void FinishRace(PlayerGameData& data, MultiplayerCarController& car);
    std::string NextVehicleModel(int leg) const;
    void OnGameDataCall(const engine::net::ValueArray& args, int32_t sender);
    void GoToMenu();
    double SceneTime() const;
    double WallTime() const;

    static inline StandardNetGame* instance = nullptr;

    std::unique_ptr<RaceNetwork> ownNetwork;
    std::string mapId;
    RaceRecords records;
    std::map<std::string, CarSave> carSavePerPlayer;
    std::vector<std::pair<std::string, Blueprint>> loadedModels;
    std::size_t requestedModels = 0;
    std::vector<std::string> addCarIds;
    std::optional<RelayLegs> relay;
    engine::Handle<engine::GameObject> localStartTransform;
    Pose localReset;
    engine::Handle<DrivingInputBase> inputController;
    engine::Handle<MultiplayerCarController> localPlayerCar;
    std::set<std::string> dropped;
    std::function<void()> onLeftRoom;
    Phase phase = Phase::LoadingModels;
    double sceneStartTime = 0.0;
    double readySince = -1.0;
    bool localIsRaceStarted = false;
    bool countdownStarted = false;
    bool touchInputInitialised = false;
};

}  // namespace baton
