#pragma once
// The room service on a real socket: one ENet host, one thread, one loop.
// Each tick (`tickMs` apart, on a fixed cadence) receives what has arrived, hands every event to
// ServerCore, runs its housekeeping, answers the metrics page and then
// flushes every peer once, so the many small messages of a tick share
// datagrams.

#include "server/Metrics.h"
#include "server/ServerConfig.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace server {

class EnetServer {
public:
    explicit EnetServer(ServerConfig config);
    ~EnetServer();
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    /// Binds the socket (and the metrics port); false, with the reason logged, if it cannot.
    bool Start();
    /// The bound UDP port (after Start).
    uint16_t Port() const;
    /// Runs ticks until Stop() is called (from any thread).
    void Run();
    void RunOneTick();
    void Stop() { stopping = true; }
    const Metrics& GetMetrics() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::atomic<bool> stopping{false};
};

}  // namespace server
