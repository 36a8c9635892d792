#pragma once
// The network session of the online track choice: connects to the room
// service, enters its lobby, joins a random room for a map (or creates one
// when none matches), publishes the player's properties and, on the master
// client, the room's list of additional cars. Receives the service's
// connection and matchmaking callbacks while registered.
//
// Uses a NetClient it does not own (the process-wide one by default), which
// must outlive it; the catalogues passed to SetAdditionalCarsIds are only read.

#include "data/CarConfigSO.h"
#include "data/MapConfigsSO.h"
#include "platform/net/NetClient.h"

#include <optional>
#include <string>
#include <vector>

namespace baton {

class NetStandardMode : public engine::net::INetCallbacks {
public:
    explicit NetStandardMode(engine::net::NetClient& client = engine::net::NetClient::Shared());
    ~NetStandardMode() override;
    NetStandardMode(const NetStandardMode&) = delete;
    NetStandardMode& operator=(const NetStandardMode&) = delete;

    /// Starts or stops receiving the service's callbacks.
    void Register();
    void Unregister();

    // ---- state -----------------------------------------------------------
    bool InLobby() const { return client.InLobby(); }
    bool InRoom() const { return client.InRoom(); }
    bool IsConnectedAndReady() const { return client.IsConnectedAndReady(); }
    bool IsMaster() const { return client.IsMasterClient(); }
    /// Players of the current room, 0 outside one.
    int PlayersInRoom() const;

    // ---- operations --------------------------------------------------------
    void Connect();
    void JoinToLobby();
    void Disconnect();
    void LeaveRoom();
    void JoinToRandomRoom(const std::string& mapId);
    void CreateRandomRoom();
    /// Master client: draws the vehicles a player switches to during a race
    /// on `mapId` and publishes them as the room property "AddCars".
    void SetAdditionalCarsIds(const std::string& mapId, const MapConfigsSO& mapConfigsSo,
                              const CarConfigSO& carConfigSo);
    /// The list SetAdditionalCarsIds publishes: T - 1 distinct cars drawn from
    /// the catalogue (T = the map's legs), each preceded by the airplane on an
    /// airplane map. nullopt (logged) for an unknown map or too small a catalogue.
    static std::optional<std::vector<std::string>> DrawAdditionalCarsIds(const std::string& mapId,
                                                                         const MapConfigsSO& mapConfigsSo,
                                                                         const CarConfigSO& carConfigSo);
    /// `args` is key, value, key, value, ...; all pairs are set on the local player in one update.
    void SetPlayerCustomProperties(const engine::net::ValueArray& args);
    void SetCustomRoomProperties(const std::string& key, const engine::net::Value& value);
    /// Master client only: nobody else may join the room.
    void CloseRoom();

    /// The property table last used for matchmaking (initial properties of a created room).
    engine::net::PropertyTable roomCustomRoomProperties;

    // ---- service callbacks -------------------------------------------------
    void OnConnectedToMaster() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int32_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int32_t code, const std::string& message) override;
    void OnJoinRandomFailed(int32_t code, const std::string& message) override;
    void OnLeftRoom() override;

private:
    engine::net::NetClient& client;
};

}  // namespace baton
