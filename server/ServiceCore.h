#pragma once
// What a service loop drives: the logic of a master or of a game server,
// independent of sockets. Single-threaded; every call takes the loop's clock
// in milliseconds, so tests drive it without a clock or a network.

#include "server/Transport.h"

#include <cstdint>
#include <string>

namespace server {

class ServiceCore {
public:
    virtual ~ServiceCore() = default;
    virtual void OnConnect(ConnId id, const std::string& address, int64_t nowMs) = 0;
    /// The connection is gone (timed out, closed by either side).
    virtual void OnDisconnect(ConnId id, int64_t nowMs) = 0;
    virtual void OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) = 0;
    /// Housekeeping, once per tick.
    virtual void Tick(int64_t nowMs) = 0;
};

}  // namespace server
