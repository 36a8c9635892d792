#pragma once
/// The race session's room service: the game's NetClient, with race vehicles built by the
/// scene's NetVehiclePool. Neither is owned; both must outlive this object.
#include "race/session/RaceNetwork.h"

namespace engine::net {
class NetClient;
}

namespace baton {

class NetVehiclePool;

class NetClientRaceNetwork : public RaceNetwork {
public:
    /// `pool` may be null: vehicle models are then not registered (logged).
    NetClientRaceNetwork(engine::net::NetClient& client, NetVehiclePool* pool);

    bool IsConnected() const override;
    const engine::net::NetRoom* Room() const override;
    int32_t LocalActorNumber() const override;
    std::string LocalUserId() const override;
    void SetLocalPlayerProperties(const engine::net::PropertyTable& properties) override;
    void SendRoomRpc(const std::string& method, engine::net::ValueArray args) override;
    void OnRoomRpc(const std::string& method, RoomRpcHandler handler) override;
    void RegisterVehicleModel(const std::string& name, const Blueprint& model, VehicleType type) override;
    void Instantiate(const std::string& name, const glm::vec3& position, const glm::quat& rotation,
                     engine::net::ValueArray data) override;
    void Destroy(int32_t viewId) override;
    void LeaveRoom() override;
    void Disconnect() override;
    void AddCallbackTarget(engine::net::INetCallbacks* target) override;
    void RemoveCallbackTarget(engine::net::INetCallbacks* target) override;

    engine::net::NetClient& Client() const { return client; }

private:
    engine::net::NetClient& client;
    NetVehiclePool* pool;
};

}  // namespace baton
