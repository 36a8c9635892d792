/*
 * Takes a client from connecting to sitting in a room for one map. Register has to come first,
 * because the steps are chained by the service's callbacks: reaching the master server enters the
 * lobby, and a failed random join creates a room instead. JoinToRandomRoom and CreateRandomRoom
 * share roomCustomRoomProperties, so the created room carries the map that was searched for. Race
 * data goes out as player and room properties, the list of additional cars as one JSON string.
 */
#include "race/NetStandardMode.h"

#include "data/C.h"
#include "data/JsonStringList.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/json/JsonRecord.h"
#include "race/NetSettings.h"

namespace baton {

using engine::net::PropertyTable;
using engine::net::Value;

NetStandardMode::NetStandardMode(engine::net::NetClient& client_) : client(client_) {}

// The client outlives this object and calls it back while it is registered, so the registration
// must end here.
NetStandardMode::~NetStandardMode() { Unregister(); }

void NetStandardMode::Register() { client.AddCallbackTarget(this); }

void NetStandardMode::Unregister() { client.RemoveCallbackTarget(this); }

int NetStandardMode::PlayersInRoom() const {
    const engine::net::NetRoom* room = client.CurrentRoom();
    return room ? static_cast<int>(room->players.size()) : 0;
}

void NetStandardMode::Connect() {
    if (client.IsConnected()) client.Disconnect();
    // If the client still reports a connection after Disconnect, the call ends here without a new
    // attempt; the caller has to call Connect again.
    if (client.IsConnected()) return;
    client.SetGameVersion(std::string(NetSettings::gameVersion));
    client.Connect();
}

void NetStandardMode::JoinToLobby() {
    if (client.InLobby()) return;
    engine::log::Info("Test");
    client.JoinLobby();
}

void NetStandardMode::Disconnect() {
    if (client.IsConnected()) client.Disconnect();
}

void NetStandardMode::LeaveRoom() {
    if (client.InRoom()) client.LeaveRoom(true);
}

void NetStandardMode::JoinToRandomRoom(const std::string& mapId) {
    // Kept in the member because OnJoinRandomFailed gets no map id and CreateRandomRoom still
    // needs it.
    roomCustomRoomProperties = {{std::string(C::MapId), Value(mapId)}};
    client.JoinRandomRoom(roomCustomRoomProperties, NetSettings::maxPlayersInRoom);
}

void NetStandardMode::CreateRandomRoom() {
    engine::net::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.maxPlayers = NetSettings::maxPlayersInRoom;
    options.customProperties = roomCustomRoomProperties;
    // Names the key JoinToRandomRoom filters by; a change of key there has to be made here as
    // well.
    options.lobbyKeys = {std::string(C::MapId)};
    options.publishUserId = true;
    client.CreateRoom(options);
}

std::optional<std::vector<std::string>> NetStandardMode::DrawAdditionalCarsIds(const std::string& mapId,
                                                                               const MapConfigsSO& mapConfigsSo,
                                                                               const CarConfigSO& carConfigSo) {
    const MapConfig* map = mapConfigsSo.mapConfigs.TryGetValue(mapId);
    if (!map) {
        engine::log::Error("SetAdditionalCarsIds: no map config for {}", mapId);
        return std::nullopt;
    }
    // A map of 3 laps gives 2 switches, so 2 ids, or 4 on an airplane map: plane, car, plane, car.
    // With one lap the loop below does not run and the result is an empty list, not nullopt.
    const int switches = map->TotalLapsCount() - 1;
    std::vector<std::string> pool;
    for (const CarConfig& car : carConfigSo.carConfigs) pool.push_back(car.id);
    // Each switch takes one car out of the pool, so this check keeps the loop from drawing out of
    // an empty pool. Airplane entries do not count, as they are not drawn.
    if (switches > static_cast<int>(pool.size())) {
        engine::log::Error("SetAdditionalCarsIds: {} needs {} cars, the catalogue has {}", mapId, switches,
                           pool.size());
        return std::nullopt;
    }
    std::vector<std::string> ids;
    for (int i = 0; i < switches; ++i) {
        if (map->carSwitchMode == CarSwitchMode::Airplane) ids.push_back(carConfigSo.planeId);
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        ids.push_back(pool[size_t(index)]);
        // Removing the drawn car keeps the drawn entries distinct; with 5 cars the next draw picks
        // among 4.
        pool.erase(pool.begin() + index);
    }
    return ids;
}

void NetStandardMode::SetAdditionalCarsIds(const std::string& mapId, const MapConfigsSO& mapConfigsSo,
                                           const CarConfigSO& carConfigSo) {
    std::optional<std::vector<std::string>> ids = DrawAdditionalCarsIds(mapId, mapConfigsSo, carConfigSo);
    if (!ids) return;
    JsonStringList list;
    list.strings = std::move(*ids);
    SetCustomRoomProperties(std::string(C::AddCars), Value(engine::json::Write(list)));
}

// A key without a value (an odd count) or a key that is not a string is
// skipped with a warning; the other pairs still go out in the one update.
void NetStandardMode::SetPlayerCustomProperties(const engine::net::ValueArray& args) {
    if (!client.InRoom()) {
        engine::log::Info("SetPlayerCar not in room");
        return;
    }
    if (args.size() % 2 != 0) engine::log::Warn("SetPlayerCustomProperties: the last key has no value");
    PropertyTable update;
    // Stops before a key without a value: of 5 entries, the pairs at 0 and 2 are read and entry 4
    // is dropped. A key given twice keeps its later value.
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string* key = args[i].Get<std::string>();
        if (!key) {
            engine::log::Warn("SetPlayerCustomProperties: key {} is not a string", args[i].ToString());
            continue;
        }
        update[*key] = args[i + 1];
    }
    client.SetPlayerProperties(client.LocalActorNumber(), update);
}

void NetStandardMode::SetCustomRoomProperties(const std::string& key, const Value& value) {
    client.SetRoomProperties({{key, value}});
}

void NetStandardMode::CloseRoom() {
    if (client.IsMasterClient()) client.CloseRoom();
}

void NetStandardMode::OnConnectedToMaster() {
    JoinToLobby();
    engine::log::Info("OnConnectedToMaster");
}

void NetStandardMode::OnCreatedRoom() { engine::log::Info("OnCreatedRoom"); }

void NetStandardMode::OnCreateRoomFailed(int32_t, const std::string& message) {
    engine::log::Info("OnCreateRoomFailed: {}", message);
}

void NetStandardMode::OnJoinedRoom() { engine::log::Info("OnJoinedRoom"); }

void NetStandardMode::OnJoinRoomFailed(int32_t, const std::string&) { engine::log::Info("OnJoinRoomFailed"); }

// The failure code is ignored: whatever the reason, a new room is requested.
void NetStandardMode::OnJoinRandomFailed(int32_t, const std::string&) {
    engine::log::Info("OnJoinRandomFailed");
    CreateRandomRoom();
}

void NetStandardMode::OnLeftRoom() { engine::log::Info("OnLeftRoom"); }

}  // namespace baton
