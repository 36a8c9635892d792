#pragma once
// What the server's logic sends through: the ENet host in production, a
// recording sink in tests and the fuzz target. Connections are numbered by
// the transport; 0 is never a connection.

#include "platform/net/protocol/Codec.h"

#include <cstdint>
#include <vector>

namespace server {

using ConnId = uint32_t;

class Transport {
public:
    virtual ~Transport() = default;
    /// Queues `bytes` for one connection; sent at the end of the tick.
    virtual void Send(ConnId to, engine::net::Channel channel, const engine::net::Bytes& bytes) = 0;
    /// Queues the same bytes for several connections (encoded once).
    virtual void SendToMany(const std::vector<ConnId>& to, engine::net::Channel channel,
                            const engine::net::Bytes& bytes) = 0;
    /// Closes a connection once what is queued for it has gone out.
    virtual void Close(ConnId id) = 0;
};

}  // namespace server
