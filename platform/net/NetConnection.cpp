/*
 * Runs one client-side ENet connection, from resolving the host name to delivering its events.
 * Open makes a host with a single peer and starts the handshake, but Send refuses until Service
 * has seen the connect event and set connected. Service must be called regularly, because arrivals
 * and timeouts are handled only there. After a remote disconnect the peer is null while the host
 * stays until Close or the next Open.
 */
#include "platform/net/NetConnection.h"

#include "platform/core/Log.h"

#include <enet/enet.h>

#include <mutex>

namespace engine::net {

namespace {

// ENet keeps no global state on the platforms we build for beyond its time
// base, but its contract asks for one initialisation before use.
bool InitialiseEnetOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

}  // namespace

NetConnection::~NetConnection() { Close(); }

bool NetConnection::Open(const std::string& hostName, uint16_t port, uint32_t timeoutMs) {
    Close();
    if (!InitialiseEnetOnce()) {
        log::Error("net: cannot initialise ENet");
        return false;
    }
    ENetAddress address{};
    address.port = port;
    if (enet_address_set_host(&address, hostName.c_str()) != 0) {
        log::Error("net: cannot resolve {}", hostName);
        return false;
    }
    host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host) {
        log::Error("net: cannot create a client socket");
        return false;
    }
    peer = enet_host_connect(host, &address, kChannelCount, 0);
    if (!peer) {
        log::Error("net: cannot connect to {}:{}", hostName, port);
        Close();
        return false;
    }
    // The limit of 0 keeps ENet's default, and the equal minimum and maximum make unacknowledged
    // reliable traffic fail after about timeoutMs, whatever the round-trip time.
    enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
    return true;
}

void NetConnection::Close() {
    if (peer) {
        enet_peer_disconnect_now(peer, 0);
        peer = nullptr;
    }
    if (host) {
        enet_host_destroy(host);
        host = nullptr;
    }
    connected = false;
}

bool NetConnection::Send(Channel channel, const Bytes& bytes) {
    if (!connected) return false;
    const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet) return false;
    // A successful send hands the packet over to ENet; after a failure it is still ours and must
    // be destroyed.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) == 0) return true;
    enet_packet_destroy(packet);
    return false;
}

void NetConnection::Service(const Handler& handler) {
    ENetEvent event;
    // The handler may call Close, so host is tested again before each pass.
    while (host && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected = true;
                handler(EventType::Connected, nullptr, 0);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet has already reset this peer, so it is forgotten before the handler runs; a
                // Close or Open made there then does not disconnect it a second time.
                peer = nullptr;
                connected = false;
                handler(EventType::Disconnected, nullptr, 0);
                return;
            case ENET_EVENT_TYPE_RECEIVE:
                handler(EventType::Received, event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void NetConnection::Flush() {
    if (host) enet_host_flush(host);
}

int NetConnection::SocketHandle() const { return host ? static_cast<int>(host->socket) : -1; }

uint32_t NetConnection::RoundTripMs() const { return peer ? peer->roundTripTime : 0; }

}  // namespace engine::net
