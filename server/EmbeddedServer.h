#pragma once
// A room server inside the game process, so a single install plays online
// races: it binds a free loopback port, runs its loop on a background thread
// and stops (joining the thread) when destroyed. Clients reach it at
// 127.0.0.1:Port().

#include "server/ServerConfig.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace server {

class EnetServer;

class EmbeddedServer {
public:
    /// Starts at once; `config` port and bind address are replaced by a free loopback port.
    explicit EmbeddedServer(ServerConfig config = {});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// Whether the server is listening (false if the socket could not be bound; the reason is logged).
    bool IsRunning() const { return thread.joinable(); }
    /// The loopback UDP port, 0 when not running.
    uint16_t Port() const { return port; }

private:
    std::unique_ptr<EnetServer> server;
    std::thread thread;
    uint16_t port = 0;
};

}  // namespace server
