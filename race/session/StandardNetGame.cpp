/*
 * Runs one client's side of a relay race as a coroutine plus callbacks. StartSequence reads the
 * room's properties, loads and registers the vehicle models, reports this client ready, then
 * spawns the local car and tries to start the countdown. After that, events drive it: vehicles
 * call InitVehicle when they appear and OnLapFinish at a line, and the relay decides whether the
 * crossing counts, swaps the vehicle or ends the race. Records are kept per user id, written
 * locally on a counted crossing and exchanged as JSON through a room call. Exit and the two
 * connection callbacks share onLeftRoom, which holds the step back to the menu until one of them
 * takes it.
 */
#include "race/session/StandardNetGame.h"

#include <chrono>

#include "data/AnalyticsHelper.h"
#include "data/C.h"
#include "data/CarConfigSO.h"
#include "data/JsonStringList.h"
#include "data/MapConfigsSO.h"
#include "data/PlayerSave.h"
#include "live/ChoresRaceController.h"
#include "menus/framework/WindowManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/NetClient.h"
#include "race/CountdownController.h"
#include "race/NetSettings.h"
#include "race/StandardGameInput.h"
#include "race/session/NetClientRaceNetwork.h"
#include "race/session/RaceRoomEntry.h"
#include "vehicles/airplane/PlaneController.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/audio/MusicController.h"
#include "vehicles/gauges/Speedometer.h"
#include "vehicles/input/IVehicle.h"
#include "vehicles/input/VehicleTouchInput.h"
#include "vehicles/network/MultiplayerCarController.h"
#include "vehicles/track/ExitController.h"

namespace baton {

namespace net = engine::net;

namespace {

Pose PoseOf(const engine::Transform& node) { return {node.Position(), node.Rotation()}; }

// Looks a key up without inserting it. The null result lets callers tell a property that was never
// set from one that holds an empty or false value.
const net::Value* Property(const net::PropertyTable& table, std::string_view key) {
    auto it = table.find(std::string(key));
    return it == table.end() ? nullptr : &it->second;
}

// A missing Ready property counts as not ready, the same as one set to false.
bool IsReady(const net::NetPlayer& player) {
    const net::Value* ready = Property(player.properties, C::Ready);
    return ready && ready->AsBool();
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------

StandardNetGame::StandardNetGame() = default;
// Defined here because ownNetwork is a unique_ptr to a type the header only forward-declares;
// deleting it needs the complete type.
StandardNetGame::~StandardNetGame() = default;

// Publishes the session in both static pointers before Start runs, and fixes the zero point that
// SceneTime measures lap times from.
void StandardNetGame::Awake() {
    instance = this;
    IRaceSession::current = this;
    sceneStartTime = engine::Time::TimeSeconds();
}

void StandardNetGame::Start() {
    // A network set from outside is used as it is and stays owned by its setter. Otherwise the
    // session builds its own, and `network` points into ownNetwork, so both paths use the same
    // pointer afterwards.
    if (!network) {
        ownNetwork =
            std::make_unique<NetClientRaceNetwork>(client ? *client : net::NetClient::Shared(), vehiclePool.Get());
        network = ownNetwork.get();
    }
    network->AddCallbackTarget(this);
    // The handler captures a handle rather than `this`, so a call that arrives after the component
    // is gone finds the handle empty and does nothing.
    engine::Handle<StandardNetGame> self(this);
    network->OnRoomRpc(kReceiveGameData, [self](const net::ValueArray& args, int32_t sender) {
        if (self) self->OnGameDataCall(args, sender);
    });
    StartRoutine(StartSequence());
}

void StandardNetGame::OnDestroy() {
    if (network) {
        network->RemoveCallbackTarget(this);
        // The client outlives the scene: leave a handler that knows the race is over.
        network->OnRoomRpc(kReceiveGameData, [](const net::ValueArray&, int32_t) {});
    }
    // Cleared only if they still point here, so a session that has registered itself in the
    // meantime is not wiped out by this one's end.
    if (instance == this) instance = nullptr;
    if (IRaceSession::current == this) IRaceSession::current = nullptr;
}

// Once the player leaves, nothing brings the race back.
void StandardNetGame::EnterPhase(Phase next) {
    if (phase != Phase::Leaving) phase = next;
}

double StandardNetGame::SceneTime() const { return engine::Time::TimeSeconds() - sceneStartTime; }

// Serves the waiting limits, while lap times use SceneTime. The steady clock has no meaningful
// zero and does not jump when the system time is changed, so only differences between two readings
// are used.
double StandardNetGame::WallTime() const {
    if (wallClock) return wallClock();
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- start sequence -----------------------------------------------------------------

engine::Routine StandardNetGame::StartSequence() {
    co_await engine::NextFrame();
    PlayerSave::LoadPlayer();
    if (MusicController* music = MusicController::Instance()) music->PlayNextRace();
    const double waitingSince = WallTime();
    // The wait is bounded: after readyTimeout seconds the sequence goes on with whatever is there,
    // and ReadPlayers and ReadAdditionalCars log what is missing.
    co_await engine::WaitUntil(
        [this, waitingSince] { return RoomIsSet() || WallTime() - waitingSince > readyTimeout; });
    // The results outlive the room: its map is kept.
    mapId = CurrentMapId();
    // Must come before ReadPlayers, because ReadPlayer builds the relay from records.TotalLegs().
    // Without a map configuration the race has one leg.
    records.SetTotalLegs(CurrentMapConfig() ? CurrentMapConfig()->TotalLapsCount() : 1);
    ReadPlayers();
    ReadAdditionalCars();
    // This wait has no time limit. It ends because failed loads are recorded as deliveries too.
    co_await engine::WaitUntil([this] { return ModelsLoaded(); });
    RegisterModels();
    // Ready is announced only after the models are registered, so this client can already create
    // the others' vehicles when they begin to spawn.
    MarkReady();
    EnterPhase(Phase::WaitingForPlayers);
    co_await engine::WaitUntil([this] { return EveryoneReady() || ReadyTimedOut(); });
    if (!EveryoneReady()) DropUnreadyPlayers();
    // A callback may start the countdown while the routine is still waiting, so the car can appear
    // during it; BindLocalVehicle takes the input state from localIsRaceStarted for that reason.
    // The TryStartCountdown call at the end covers the case where no further callback comes.
    SpawnLocalCar();
    InitRaceParts();
    TryStartCountdown();
}

// The track choice sets every property before it loads the scene; a scene started on its own
// gets them from its room entry a moment later.
bool StandardNetGame::RoomIsSet() const {
    // A room entry still at work blocks the start even if a room already exists. After that, the
    // AddCars property and a saved car for each active player must be there.
    if (roomEntry && !roomEntry->Done()) return false;
    const net::NetRoom* room = network->Room();
    if (!room || !Property(room->options.customProperties, C::AddCars)) return false;
    for (const net::NetPlayer& p : room->players)
        if (!p.isInactive && !Property(p.properties, C::SelCarSave)) return false;
    return true;
}

void StandardNetGame::ReadPlayers() {
    const net::NetRoom* room = network->Room();
    if (!room) {
        engine::log::Error("The race scene has no room: nobody to race against");
        return;
    }
    std::size_t index = 0;
    for (const net::NetPlayer& player : room->players) {
        if (!player.isInactive) ReadPlayer(player, index);
        // Inactive players are skipped but still use up an index, so the slot is the position in
        // the room's list. With an inactive player in slot 1, the player behind him keeps slot 2
        // and its spawn point.
        ++index;
    }
    if (gameInput) gameInput->exitInterface = this;
}

void StandardNetGame::ReadPlayer(const net::NetPlayer& player, std::size_t index) {
    CarSave save = ReadCarSave(player);
    // The id is used here before the save is moved into the map below; swapping the two lines
    // would request a moved-from string.
    RequestModel(save.id);
    carSavePerPlayer[player.userId] = std::move(save);
    engine::log::Info("player.UserId {}", player.userId);
    PlayerGameData data;
    if (const net::Value* name = Property(player.properties, C::Name)) data.name = name->AsString();
    if (const net::Value* level = Property(player.properties, C::Level))
        data.level = static_cast<int>(level->AsInteger());
    records.Set(player.userId, std::move(data));
    // The rest sets up the start place and the relay, which exist only for this client's own
    // player.
    if (!player.isLocal) return;
    if (spawnPoints.empty()) {
        engine::log::Error("The race scene has no spawn points; starting at the session's own place");
        localStartTransform = &GetGameObject();
    } else {
        if (index >= spawnPoints.size()) engine::log::Error("No spawn point for room slot {}", index);
        // Slots beyond the list wrap round: with 8 spawn points, slot 9 is logged and starts at
        // point 9 % 8 = 1, sharing it with the player of slot 1.
        localStartTransform = spawnPoints[index % spawnPoints.size()].Get();
    }
    const Pose spawn = localStartTransform ? PoseOf(localStartTransform->GetTransform()) : Pose{};
    localReset = spawn;
    const MapConfig* map = CurrentMapConfig();
    // The relay begins with the spawn pose, the same pose localReset holds until the first counted
    // crossing. Without a map the switch mode is Teleport.
    relay.emplace(map ? map->carSwitchMode : CarSwitchMode::Teleport, records.TotalLegs(), spawn, 0.0,
                  static_cast<int>(index));
}

// Another client's saved car is outside input: a missing or broken one races in the default car.
CarSave StandardNetGame::ReadCarSave(const net::NetPlayer& player) const {
    CarSave save;
    const net::Value* json = Property(player.properties, C::SelCarSave);
    std::string error = "the property is missing";
    // TryRead replaces the error text when parsing fails; if the property is absent it is not
    // called and the initial text is logged. A half-read save is not reused, as the fallback is
    // built fresh.
    if (json && engine::json::TryRead(json->AsString(), save, &error)) {
        save.id = KnownModel(save.id, "the car of player " + player.userId);
        return save;
    }
    engine::log::Error("Player {} has no readable \"SelCarSave\" ({}); shown with the default car", player.userId,
                       error);
    CarSave fallback;
    fallback.id = DefaultCarId();
    return fallback;
}

void StandardNetGame::ReadAdditionalCars() {
    JsonStringList list;
    const net::NetRoom* room = network->Room();
    const net::Value* json = room ? Property(room->options.customProperties, C::AddCars) : nullptr;
    std::string error = "the room property is missing";
    if (!json || !engine::json::TryRead(json->AsString(), list, &error))
        engine::log::Error("The room has no readable \"AddCars\" ({}); every leg uses the player's own car", error);
    engine::log::Info("addCarIds count: {}", list.strings.size());
    for (const std::string& id : list.strings) {
        engine::log::Info("AddCarId: {}", id);
        // An unknown id is replaced, not skipped, because NextVehicleModel uses the leg number as
        // an index into this list. In a list of three with a bad second entry, the third vehicle
        // still belongs to leg index 2.
        addCarIds.push_back(KnownModel(id, "an extra vehicle of the room"));
        RequestModel(addCarIds.back());
    }
}

// Without a resource manager or a catalogue no id can be confirmed, so the default car is returned
// even for a correct name.
std::string StandardNetGame::KnownModel(const std::string& id, const std::string& what) const {
    const CarResourceManager* resources = carResources ? carResources.Get() : CarResourceManager::Instance();
    const CarResourcesSO* catalogue = resources ? resources->carResourcesHolder : nullptr;
    if (catalogue && catalogue->Find(id)) return id;
    const std::string fallback = DefaultCarId();
    engine::log::Error("Unknown model name \"{}\" for {}; the default car {} stands in", id, what, fallback);
    return fallback;
}

std::string StandardNetGame::DefaultCarId() const {
    // Gives an empty id when there is no catalogue or it has no cars.
    return carConfigSO && !carConfigSO->carConfigs.empty() ? carConfigSO->carConfigs.front().id : std::string();
}

void StandardNetGame::RequestModel(const std::string& id) {
    CarResourceManager* resources = carResources ? carResources.Get() : CarResourceManager::Instance();
    // Counts requests, not distinct models: three players with the same car add three. Each one
    // has to be matched by an entry in loadedModels, which is why the branch without a manager
    // delivers a null model instead of just returning.
    ++requestedModels;
    if (!resources) {
        engine::log::Error("No car resource manager to load {} with", id);
        OnModelDelivered(id, nullptr);
        return;
    }
    engine::Handle<StandardNetGame> self(this);
    Blueprint model = resources->GetBlueprint(id, [self, id](Blueprint delivered) {
        if (self) self->OnModelDelivered(id, delivered);
    });
    // A model handed back at once is recorded here; otherwise the entry comes from the callback.
    if (model) OnModelDelivered(id, model);
}

void StandardNetGame::OnModelDelivered(const std::string& id, const Blueprint& model) {
    if (!model) engine::log::Error("The model {} could not be loaded", id);
    // Null models are stored as well, since ModelsLoaded compares counts and a dropped failure
    // would keep StartSequence waiting forever.
    loadedModels.emplace_back(id, model);
}

bool StandardNetGame::ModelsLoaded() const { return loadedModels.size() >= requestedModels; }

void StandardNetGame::RegisterModels() {
    std::set<std::string> registered;
    for (const auto& [name, model] : loadedModels) {
        // The null test comes first, so a failed delivery does not claim the name and a later good
        // one for the same id is still registered. Further copies of a registered name are
        // skipped.
        if (!model || !registered.insert(name).second) continue;
        const bool plane = carConfigSO && name == carConfigSO->planeId;
        network->RegisterVehicleModel(name, model, plane ? VehicleType::Airplane : VehicleType::Car);
    }
}

void StandardNetGame::MarkReady() {
    network->SetLocalPlayerProperties({{std::string(C::Ready), true}});
    // Starts the timeout and also opens EveryoneReady, which answers false while readySince is
    // negative.
    readySince = WallTime();
}

bool StandardNetGame::EveryoneReady() const {
    const net::NetRoom* room = network->Room();
    if (!room || readySince < 0.0) return false;
    // Only players who are active and not dropped can hold the race up, so dropping the late ones
    // makes this true without their Ready property.
    for (const net::NetPlayer& p : room->players)
        if (!p.isInactive && !dropped.contains(p.userId) && !IsReady(p)) return false;
    return true;
}

// The sign test matters because -1 means "not ready yet", and a clock reading minus -1 would
// usually exceed the limit. With readySince at 100 and a limit of 30, this turns true just after
// 130.
bool StandardNetGame::ReadyTimedOut() const { return readySince >= 0.0 && WallTime() - readySince > readyTimeout; }

void StandardNetGame::DropUnreadyPlayers() {
    const net::NetRoom* room = network->Room();
    if (!room) return;
    for (const net::NetPlayer& p : room->players) {
        // The insert stands last in the condition so that only unready active players enter
        // `dropped`, and one already in it is not logged or removed again.
        if (p.isInactive || IsReady(p) || !dropped.insert(p.userId).second) continue;
        engine::log::Error("Player {} was not ready after {} s; the race goes on without him", p.userId, readyTimeout);
        records.Remove(p.userId);
    }
}

void StandardNetGame::SpawnLocalCar() {
    const net::NetPlayer* local = LocalPlayer();
    if (!local || !localStartTransform) {
        engine::log::Error("The local player has no place in the race; no car is created");
        return;
    }
    const Pose spawn = PoseOf(localStartTransform->GetTransform());
    // The id comes from ReadCarSave, which has already replaced an unknown model. The argument
    // list is empty here, whereas a vehicle created at a car switch gets {true}.
    network->Instantiate(carSavePerPlayer[local->userId].id, spawn.position, spawn.rotation, {});
}

void StandardNetGame::InitRaceParts() {
    if (windowManager) windowManager->Init({this});
    if (hudWindowManager) hudWindowManager->Init({this});
    if (choresRaceController) choresRaceController->Init();
    const MapConfig* map = CurrentMapConfig();
    AnalyticsHelper::SendLevelStart(map ? map->mapname : std::string());
}

// ---- countdown -----------------------------------------------------------------------

void StandardNetGame::TryStartCountdown() {
    // Called from the start sequence and from two room callbacks, in no fixed order. The flag lets
    // the countdown start once, and the phase test turns away callbacks that come while models are
    // loading or after the player has left.
    if (countdownStarted || phase != Phase::WaitingForPlayers || !EveryoneReady()) return;
    countdownStarted = true;
    EnterPhase(Phase::CountingDown);
    engine::Handle<StandardNetGame> self(this);
    auto end = [self] {
        if (self) self->OnCountdownEnd();
    };
    if (CountdownController* countdown = countdownController.Get()) {
        countdown->StartCountdown(end);
    } else {
        // Without a countdown controller the race starts within this same call.
        end();
    }
}

void StandardNetGame::OnCountdownEnd() {
    // There may be no input yet if the local car has not been bound. The flag set next then makes
    // BindLocalVehicle enable it when the car arrives.
    if (DrivingInputBase* input = inputController.Get()) input->SetIsInteractable(true);
    localIsRaceStarted = true;
    if (phase == Phase::CountingDown) EnterPhase(Phase::Racing);
}

void StandardNetGame::OnPlayerPropertiesUpdate(const net::NetPlayer&, const net::PropertyTable&) {
    if (!localIsRaceStarted) TryStartCountdown();
}

void StandardNetGame::OnPlayerLeftRoom(const net::NetPlayer& player) {
    engine::log::Info("Player {} left the race; his record keeps its place", player.userId);
    // The player who left may have been the last one the others were waiting for, so readiness is
    // checked again.
    if (!localIsRaceStarted) TryStartCountdown();
}

// ---- vehicles ----------------------------------------------------------------------------

void StandardNetGame::InitVehicle(MultiplayerCarController& car, net::NetObject& object, bool isCarChange) {
    if (auto* plane = car.GetComponent<PlaneController>()) {
        plane->forwardSpeed = airplaneFlight.forwardSpeed;
        plane->rotationSpeed = airplaneFlight.rotationSpeed;
        plane->rollSpeed = airplaneFlight.rollSpeed;
        plane->rotSpring = airplaneFlight.rotSpring;
    }
    // Done before the save lookup, so camera, input and gauges are connected even when there is no
    // save or catalogue and the function returns early.
    if (car.IsLocalPlayer()) BindLocalVehicle(car);
    auto save = carSavePerPlayer.find(car.OwnerUserId());
    if (save == carSavePerPlayer.end() || !carConfigSO) return;
    // A player's saved tuning and wheels belong to his own car: another vehicle of the relay
    // races as the catalogue has it (a light car on a heavy one's settings cannot pull away).
    CarSave copy = save->second;
    if (object.Model() != copy.id) {
        copy = CarSave();
        copy.id = object.Model();
    }
    car.ApplyConfig(copy, *carConfigSO, isCarChange);
}

void StandardNetGame::BindLocalVehicle(MultiplayerCarController& car) {
    car.ConfigCamera(cameraController.Get());
    DrivingInputBase* input = PickInput();
    inputController = input;
    if (input) {
        input->SetTarget(car.Vehicle());
        // A vehicle of a car switch can be driven at once; one created before the start waits
        // on its brakes, and after the finish rolls out and stops.
        input->holdWhileInactive = true;
        input->SetIsInteractable(localIsRaceStarted);
    }
    if (StandardGameInput* buttons = gameInput.Get()) buttons->SetTarget(&car);
    if (Speedometer* gauge = speedometer.Get(); gauge && car.Vehicle()) {
        // Set again for each local vehicle, because the next leg's vehicle may have other limits
        // than the last.
        gauge->SetVehicle(car.Vehicle());
        gauge->SetMaxSpeed(car.Vehicle()->MaxSpeed());
        gauge->SetMaxRpm(car.Vehicle()->MaxRpm());
    }
    localPlayerCar = &car;
}

DrivingInputBase* StandardNetGame::PickInput() {
    return PickDrivingInput(touchInput.Get(), touchInputInitialised, standardInput.Get(), useStandardInput);
}

void StandardNetGame::OnLapFinish(const std::string& ownerUserId, FinishMode mode, engine::Transform& triggerNode,
                                  MultiplayerCarController& car) {
    engine::log::Info("OnLapFinish");
    PlayerGameData* data = records.Find(ownerUserId);
    if (!data) {
        engine::log::Error("Data mot found");
        return;
    }
    // Other players' crossings stop here: their lap times arrive in the records their own clients
    // send. A player who has finished cannot add another lap.
    if (data->isFinished || !relay || !IsLocalPlayer(ownerUserId)) return;
    // An ignored crossing changes nothing: no lap time, no new reset point, no vehicle swap and no
    // message.
    const LegCrossing crossing = relay->Cross(mode, PoseOf(triggerNode), SceneTime());
    if (crossing.outcome == LegCrossing::Outcome::Ignored) return;
    localReset = crossing.resetPoint;
    // The entry goes in before the finish window ranks the player: ranked without his last leg,
    // a winner would be paid for a lower place than the results then show him in.
    data->lapsTime.push_back(crossing.lapTime);
    if (crossing.outcome == LegCrossing::Outcome::Finished) {
        FinishRace(*data, car);
    } else {
        // The old vehicle is retired before the next is created at the reset point stored above.
        // For crossing.leg 0 that is the first entry of addCarIds.
        RetireVehicle(car);
        network->Instantiate(NextVehicleModel(crossing.leg), localReset.position, localReset.rotation, {true});
    }
    // Sent last, so the record already holds the new lap time and, after the final crossing, the
    // finished mark.
    SendGameData(ownerUserId);
}

void StandardNetGame::FinishRace(PlayerGameData& data, MultiplayerCarController& car) {
    // Set before the finish window opens, so the window reads a finished record. It also makes
    // OnLapFinish turn away later crossings of this player.
    data.isFinished = true;
    EnterPhase(Phase::Finished);
    if (WindowManager* windows = windowManager.Get()) windows->Open(WindowID::RaceFinish, false);
    if (DrivingInputBase* input = inputController.Get()) input->SetIsInteractable(false);
    RetireVehicle(car);
}

void StandardNetGame::RetireVehicle(MultiplayerCarController& car) {
    car.SetMarkedUnusable(true);
    // A vehicle with a network object is removed through the network by its view id; one without
    // is destroyed directly in its scene.
    if (net::NetObject* object = car.NetObject()) {
        network->Destroy(object->ViewId());
    } else {
        if (engine::Scene* scene = car.GetScene()) scene->Destroy(&car.GetGameObject());
    }
}

std::string StandardNetGame::NextVehicleModel(int leg) const {
    // With two extra vehicles, legs 0 and 1 take them from the list; leg 2 is logged as leg 3 and
    // falls back to the player's own car.
    if (leg >= 0 && static_cast<std::size_t>(leg) < addCarIds.size()) return addCarIds[leg];
    const std::string own = carSavePerPlayer.contains(LocalUserId()) ? carSavePerPlayer.at(LocalUserId()).id : "";
    engine::log::Error("\"AddCars\" has no vehicle for leg {}; the player goes on in his own car {}", leg + 1, own);
    return own;
}

void StandardNetGame::SetLocalReset(const glm::vec3& position, const glm::quat& rotation) {
    localReset = {position, rotation};
}

SyncFactors StandardNetGame::SyncLerps() const {
    return {NetSettings::SlowPosSyncLerp, NetSettings::SlowRotSyncLerp, NetSettings::FastPosSyncLerp,
            NetSettings::FastRotSyncLerp};
}

std::optional<RacePlayerInfo> StandardNetGame::GetPlayerGameData(const std::string& userId) const {
    const PlayerGameData* data = records.Find(userId);
    // Copies name and level out, so callers hold no pointer into the records, and an unknown user
    // gives an empty result.
    if (!data) return std::nullopt;
    return RacePlayerInfo{data->name, data->level};
}

// ---- race data exchange ---------------------------------------------------------------------

void StandardNetGame::SendGameData(const std::string& playerId) {
    const PlayerGameData* data = records.Find(playerId);
    if (!data) return;
    network->SendRoomRpc(kReceiveGameData, {playerId, engine::json::Write(*data)});
}

// The call comes from another client: it must name the sender's own record.
void StandardNetGame::OnGameDataCall(const net::ValueArray& args, int32_t sender) {
    // The count is checked before indexing, and a null pointer for either argument rejects the
    // whole call.
    const std::string* playerId = args.size() == 2 ? args[0].Get<std::string>() : nullptr;
    const std::string* json = args.size() == 2 ? args[1].Get<std::string>() : nullptr;
    if (!playerId || !json) {
        engine::log::Error("\"ReceiveGameData\" from player {} has malformed arguments; ignored", sender);
        return;
    }
    // The sender number comes with the call, while the user id is only claimed in its arguments.
    // The record is taken when the two belong to the same player; a sender no longer found in the
    // room is refused.
    const net::NetPlayer* from = network->FindPlayer(sender);
    if (!from || from->userId != *playerId) {
        engine::log::Error("\"ReceiveGameData\" from player {} for the record of {}; ignored", sender, *playerId);
        return;
    }
    ReceiveGameData(*playerId, *json);
}

void StandardNetGame::ReceiveGameData(const std::string& playerId, const std::string& dataJson) {
    std::string error;
    std::optional<PlayerGameData> data = RaceRecords::Parse(dataJson, error);
    if (!data) {
        engine::log::Error("\"ReceiveGameData\" for {} is not a race record ({}); ignored", playerId, error);
        return;
    }
    const PlayerGameData* current = records.Find(playerId);
    // The client's own messages come back to it and may be behind. If two laps are stored and a
    // copy with one arrives, 1 < 2 and it is dropped; an equal count is stored. Other players'
    // records are replaced without this test.
    if (IsLocalPlayer(playerId) && current && data->lapsTime.size() < current->lapsTime.size()) return;
    engine::log::Info("ReceiveGameData {}: {}", playerId, dataJson);
    records.Set(playerId, std::move(*data));
}

// ---- leaving ------------------------------------------------------------------------------------

void StandardNetGame::Exit() {
    // A second call does nothing, so the chores are saved and the room is left once.
    if (phase == Phase::Leaving) return;
    phase = Phase::Leaving;
    engine::Handle<StandardNetGame> self(this);
    // Stored before LeaveRoom is called, so the step to the menu is in place whenever the report
    // comes.
    onLeftRoom = [self] {
        if (self) self->GoToMenu();
    };
    if (ChoresRaceController* chores = choresRaceController.Get()) chores->Save();
    if (network->IsConnected() && network->InRoom()) {
        network->LeaveRoom();
        return;
    }
    // No connection, so no report that the room was left will ever come.
    OnLeftRoom();
}

void StandardNetGame::OnLeftRoom() {
    engine::log::Info("OnLeftRoom");
    // The exchange empties onLeftRoom before running it. If the Disconnect below leads to
    // OnDisconnected, nothing is left to run and the menu is not loaded twice.
    if (auto leave = std::exchange(onLeftRoom, nullptr)) leave();
    network->Disconnect();
}

void StandardNetGame::OnDisconnected(const std::string& reason) {
    engine::log::Info("Disconnected from the room service: {}", reason);
    // Covers a connection lost between LeaveRoom and its report: the pending step to the menu runs
    // here instead. If the player had not asked to leave, onLeftRoom is empty and the loss is only
    // logged.
    if (auto leave = std::exchange(onLeftRoom, nullptr)) leave();
}

void StandardNetGame::GoToMenu() {
    if (ExitController* exit = exitController.Get()) {
        exit->ReturnToLobby();
    } else {
        engine::log::Error("The race scene has no way back to the menu");
    }
}

// ---- queries ------------------------------------------------------------------------------------

std::string StandardNetGame::CurrentMapId() const {
    // The id saved by StartSequence wins, so the map stays known once the room is gone. Before
    // that it is read live from the room.
    if (!mapId.empty()) return mapId;
    const net::NetRoom* room = network ? network->Room() : nullptr;
    const net::Value* id = room ? Property(room->options.customProperties, C::MapId) : nullptr;
    return id ? id->AsString() : std::string();
}

const MapConfig* StandardNetGame::CurrentMapConfig() const {
    if (!mapConfigsSo) return nullptr;
    return mapConfigsSo->mapConfigs.TryGetValue(CurrentMapId());
}

// This and LocalUserId can be called before Start has set the network, and then give null or an
// empty string.
const net::NetPlayer* StandardNetGame::LocalPlayer() const { return network ? network->LocalPlayer() : nullptr; }

std::string StandardNetGame::LocalUserId() const { return network ? network->LocalUserId() : std::string(); }

bool StandardNetGame::IsLocalPlayer(const std::string& userId) const { return userId == LocalUserId(); }

}  // namespace baton
