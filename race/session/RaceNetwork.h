#pragma once
/// The few operations of the room service a race session uses: the room and its players, the
/// local player's properties, room-wide remote calls, networked vehicles by model name, leaving.
/// NetClientRaceNetwork serves them from the game's NetClient; tests put a fake in its place.
/// Callbacks reach the session through the INetCallbacks targets, on the main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/net/NetCallbacks.h"
#include "vehicles/assembly/CarResourceHandle.h"
#include "vehicles/network/VehicleMarker.h"

namespace baton {

class RaceNetwork {
public:
    using RoomRpcHandler = std::function<void(const engine::net::ValueArray& args, int32_t senderActorNumber)>;

    virtual ~RaceNetwork() = default;

    /// Connected and accepted by the service.
    virtual bool IsConnected() const = 0;
    /// The current room (players in join order, the local one included), or nullptr outside one.
    virtual const engine::net::NetRoom* Room() const = 0;
    virtual int32_t LocalActorNumber() const = 0;
    /// The service's id of the local player ("" before the service accepted him).
    virtual std::string LocalUserId() const = 0;

    virtual void SetLocalPlayerProperties(const engine::net::PropertyTable& properties) = 0;
    /// A remote call on the room, delivered to every player (this one included) as the handler
    /// registered under `method` with the sender's actor number.
    virtual void SendRoomRpc(const std::string& method, engine::net::ValueArray args) = 0;
    virtual void OnRoomRpc(const std::string& method, RoomRpcHandler handler) = 0;

    /// Objects created under `name` become vehicles of `type` built from `model` on this client.
    virtual void RegisterVehicleModel(const std::string& name, const Blueprint& model, VehicleType type) = 0;
    /// Creates a vehicle of model `name` owned by the local player, on every client.
    virtual void Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                             engine::net::ValueArray data) = 0;
    /// Destroys a networked object the local player owns, on every client.
    virtual void Destroy(int32_t viewId) = 0;

    virtual void LeaveRoom() = 0;
    virtual void Disconnect() = 0;

    virtual void AddCallbackTarget(engine::net::INetCallbacks* target) = 0;
    virtual void RemoveCallbackTarget(engine::net::INetCallbacks* target) = 0;

    /// The local player's entry of the room, or nullptr.
    const engine::net::NetPlayer* LocalPlayer() const;
    /// The player with this actor number in the room, or nullptr.
    const engine::net::NetPlayer* FindPlayer(int32_t actorNumber) const;
    bool InRoom() const { return Room() != nullptr; }
};

}  // namespace baton
