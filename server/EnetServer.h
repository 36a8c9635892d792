#pragma once
// One service loop on a real socket: one ENet host, one thread, one core (a
// master's or a game server's logic). The loop sleeps until a datagram
// arrives or its next tick is due; each pass then reads everything waiting,
// hands every event to the core as it comes (so a stream is relayed in the
// pass that received it), runs the housekeeping when a tick is due and
// flushes every peer once, so the messages of a pass share datagrams. A
// loop may be told to wait between passes (`passGapUs`), so that on a busy
// loop a pass's fixed cost (the system calls, ENet visiting every peer, a
// datagram per peer) is shared by more messages; by default it does not.

#include "server/Metrics.h"
#include "server/ServerConfig.h"
#include "server/ServiceCore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace server {

class MetricsBoard;

class EnetServer {
public:
    /// Makes the loop's core once its socket is bound (`port` is the bound port).
    using CoreFactory = std::function<std::unique_ptr<ServiceCore>(Transport&, Metrics&, uint16_t port)>;

    /// Binds config.bindAddress:config.port; `name` names the loop in the log.
    EnetServer(ServerConfig config, std::string name, CoreFactory makeCore);
    ~EnetServer();
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    /// Binds the socket and makes the core; false, with the reason logged, if it cannot.
    bool Start();
    /// The bound UDP port (after Start).
    uint16_t Port() const;
    /// Runs passes until Stop() is called (from any thread).
    void Run();
    void RunOnePass();
    void Stop() { stopping = true; }
    /// Where the loop posts a copy of its counters at every tick (slot `slot` of `board`).
    void ReportTo(MetricsBoard& board, size_t slot);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::atomic<bool> stopping{false};
};

}  // namespace server
