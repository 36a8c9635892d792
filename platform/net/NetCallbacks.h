#pragma once
// What the room-service client tells the game, and the client's view of a
// room and its players. Every callback arrives on the main thread from inside
// NetClient::Pump(), i.e. between frames. Override only what you need.

#include "platform/net/protocol/Messages.h"

#include <string>
#include <vector>

namespace engine::net {

/// One player of the current room as this client knows him.
struct NetPlayer {
    int32_t actorNumber = 0;
    std::string userId;  ///< empty unless the room publishes user ids
    PropertyTable properties;
    bool isInactive = false;
    bool isLocal = false;
};

/// The room this client is in.
struct NetRoom {
    std::string name;
    RoomOptions options;  ///< options.customProperties are the current room properties
    int32_t masterActorNumber = 0;
    std::vector<NetPlayer> players;  ///< join order, the local player included
};

class INetCallbacks {
public:
    virtual ~INetCallbacks() = default;
    virtual void OnConnected() {}
    /// The server accepted the connection: operations may be sent.
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(const std::string& /*reason*/) {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const NetPlayer& /*player*/) {}
    virtual void OnPlayerLeftRoom(const NetPlayer& /*player*/) {}
    virtual void OnMasterClientSwitched(const NetPlayer& /*newMaster*/) {}
    virtual void OnRoomPropertiesUpdate(const PropertyTable& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const NetPlayer& /*player*/, const PropertyTable& /*changed*/) {}
    /// Any other refused operation (properties, remote calls, objects).
    virtual void OnOperationFailed(Op /*op*/, int32_t /*code*/, const std::string& /*message*/) {}
};

}  // namespace engine::net
