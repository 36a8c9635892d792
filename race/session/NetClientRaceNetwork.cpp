/*
 * Passes the race session's calls on to the room client and keeps no state beyond the client
 * reference and the pool pointer. Model registration is the exception: it goes to the vehicle
 * pool, not the client. Handlers and callback targets are handed over as they come, so their
 * registration lives in the client, not here.
 */
#include "race/session/NetClientRaceNetwork.h"

#include "platform/core/Log.h"
#include "platform/net/NetClient.h"
#include "vehicles/network/NetVehiclePool.h"

namespace baton {

namespace net = engine::net;

NetClientRaceNetwork::NetClientRaceNetwork(net::NetClient& client, NetVehiclePool* pool) : client(client), pool(pool) {}

bool NetClientRaceNetwork::IsConnected() const { return client.IsConnectedAndReady(); }

const net::NetRoom* NetClientRaceNetwork::Room() const { return client.CurrentRoom(); }

int32_t NetClientRaceNetwork::LocalActorNumber() const { return client.LocalActorNumber(); }

std::string NetClientRaceNetwork::LocalUserId() const { return client.UserId(); }

void NetClientRaceNetwork::SetLocalPlayerProperties(const net::PropertyTable& properties) {
    // The actor number is read at each call and not cached, so the properties go to whichever
    // number the client holds now.
    client.SetPlayerProperties(client.LocalActorNumber(), properties);
}

void NetClientRaceNetwork::SendRoomRpc(const std::string& method, net::ValueArray args) {
    client.RoomRpc(method, std::move(args));
}

void NetClientRaceNetwork::OnRoomRpc(const std::string& method, RoomRpcHandler handler) {
    client.OnRoomRpc(method, std::move(handler));
}

void NetClientRaceNetwork::RegisterVehicleModel(const std::string& name, const Blueprint& model, VehicleType type) {
    // Without a pool the model is dropped after the log line, yet Instantiate still forwards
    // requests for that name.
    if (!pool) return engine::log::Error("No vehicle pool to register the model {} with", name);
    pool->Register(name, model, type);
}

void NetClientRaceNetwork::Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                                       net::ValueArray data) {
    // The quaternion goes out as x, y, z, w, while glm's constructor takes w first: an identity
    // rotation is sent as 0, 0, 0, 1.
    client.Instantiate(name, {position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z, rotation.w},
                       std::move(data));
}

void NetClientRaceNetwork::Destroy(int32_t viewId) { client.Destroy(viewId); }

void NetClientRaceNetwork::LeaveRoom() { client.LeaveRoom(true); }

void NetClientRaceNetwork::Disconnect() { client.Disconnect(); }

void NetClientRaceNetwork::AddCallbackTarget(net::INetCallbacks* target) { client.AddCallbackTarget(target); }

void NetClientRaceNetwork::RemoveCallbackTarget(net::INetCallbacks* target) { client.RemoveCallbackTarget(target); }

}  // namespace baton
