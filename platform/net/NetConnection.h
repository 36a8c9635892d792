#pragma once
// One ENet connection to a room server: its own client host with one peer.
// Sends encoded messages on the reliable or the stream channel and hands back
// what arrives. Knows nothing of rooms; NetClient speaks the protocol over it.

#include "platform/net/protocol/Codec.h"

#include <cstdint>
#include <functional>
#include <string>

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

class NetConnection {
public:
    enum class EventType { Connected, Disconnected, Received };
    using Handler = std::function<void(EventType type, const uint8_t* data, size_t size)>;

    NetConnection() = default;
    ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    /// Starts connecting to host:port; false (reason logged) if the address
    /// does not resolve or no socket can be made. Completion arrives as a
    /// Connected (or Disconnected) event from Service().
    bool Open(const std::string& host, uint16_t port, uint32_t timeoutMs);
    /// Drops the connection at once, telling the server; no event follows.
    void Close();
    bool IsOpen() const { return peer != nullptr; }
    bool IsConnected() const { return connected; }

    /// Queues a message; false when not connected.
    bool Send(Channel channel, const Bytes& bytes);
    /// Delivers what has arrived, without waiting.
    void Service(const Handler& handler);
    /// Sends everything queued now rather than at the next Service.
    void Flush();
    /// The UDP socket, for callers that wait for traffic (poll); -1 when closed.
    int SocketHandle() const;
    /// Round-trip time estimated by ENet, ms.
    uint32_t RoundTripMs() const;

private:
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    bool connected = false;
};

}  // namespace engine::net
