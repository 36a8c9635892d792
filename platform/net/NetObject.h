#pragma once
// A networked object: created through NetClient::Instantiate by model name,
// present on every client of the room, owned by the player who created it.
// The owner writes its state stream; every other client reads it. Remote calls
// on an object go to every client, the sender included, and only its owner
// may make them. Owned by the NetClient; valid until its destruction is
// reported (NetClient::SetObjectDestroyedHandler) or the room is left.

#include "platform/net/protocol/Messages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine::net {

class NetClient;

class NetObject {
public:
    /// Values and the server time (ms) at which the owner's message reached the server.
    using StreamReader = std::function<void(const ValueArray& values, int64_t sentServerTimeMs)>;
    using StreamWriter = std::function<ValueArray()>;
    using RpcHandler = std::function<void(const ValueArray& args, int32_t senderActorNumber)>;

    NetObject(NetClient& client, const Instantiated& creation);

    int32_t ViewId() const { return creation.viewId; }
    int32_t OwnerActorNumber() const { return creation.ownerActorNumber; }
    /// Whether the local player owns this object.
    bool IsMine() const;
    const std::string& Model() const { return creation.model; }
    const Vec3& Position() const { return creation.position; }
    const Quat& Rotation() const { return creation.rotation; }
    const ValueArray& InstantiationData() const { return creation.data; }

    /// Owner: called once per stream tick (NetClient's send rate) for the values to send.
    void SetStreamWriter(StreamWriter writer) { this->writer = std::move(writer); }
    /// Others: called for every state message that arrives.
    void SetStreamReader(StreamReader reader) { this->reader = std::move(reader); }
    void OnRpc(const std::string& method, RpcHandler handler) { rpcHandlers[method] = std::move(handler); }
    /// Asks the server to run `method` on this object on every client.
    void Rpc(const std::string& method, ValueArray args = {});

    // Used by NetClient.
    void ReadStream(const ValueArray& values, int64_t sentServerTimeMs) const;
    bool WriteStream(ValueArray& out) const;
    void ReceiveRpc(const std::string& method, const ValueArray& args, int32_t sender) const;

private:
    NetClient& client;
    Instantiated creation;
    StreamWriter writer;
    StreamReader reader;
    std::map<std::string, RpcHandler> rpcHandlers;
};

}  // namespace engine::net
