/*
 * Ties a networked object's creation record to the game's callbacks: outgoing calls go through the
 * client, while incoming streams and calls reach the stored handlers, if set.
 */
#include "platform/net/NetObject.h"

#include "platform/core/Log.h"
#include "platform/net/NetClient.h"

namespace engine::net {

NetObject::NetObject(NetClient& client_, const Instantiated& creation_) : client(client_), creation(creation_) {}

bool NetObject::IsMine() const {
    // Actor number 0 is the client's initial value; without this test an object whose owner is 0
    // would count as ours while the client still has no number.
    return client.LocalActorNumber() != 0 && creation.ownerActorNumber == client.LocalActorNumber();
}

void NetObject::Rpc(const std::string& method, ValueArray args) {
    client.SendRpc(creation.viewId, method, std::move(args));
}

void NetObject::ReadStream(const ValueArray& values, int64_t sentServerTimeMs) const {
    if (reader) reader(values, sentServerTimeMs);
}

bool NetObject::WriteStream(ValueArray& out) const {
    if (!writer) return false;
    out = writer();
    return true;
}

void NetObject::ReceiveRpc(const std::string& method, const ValueArray& args, int32_t sender) const {
    const auto it = rpcHandlers.find(method);
    if (it == rpcHandlers.end()) {
        log::Warn("remote call {} on object {} has no handler", method, creation.viewId);
        return;
    }
    it->second(args, sender);
}

}  // namespace engine::net
