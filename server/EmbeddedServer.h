#pragma once
// A room service inside the game process, so a single install plays online
// races: a master and its game loop on free loopback ports, in role all with
// the directory inside the process, run on a background thread and stopped
// (joining it) when destroyed. Clients reach the master at 127.0.0.1:Port().

#include "server/ServerConfig.h"

#include <cstdint>
#include <memory>
#include <thread>

namespace server {

class RoomService;

class EmbeddedServer {
public:
    /// Starts at once; `config` role, ports, bind address and directory are replaced (role all, free loopback ports).
    explicit EmbeddedServer(ServerConfig config = {});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    /// Whether the service is listening (false if a socket could not be bound; the reason is logged).
    bool IsRunning() const { return thread.joinable(); }
    /// The master's loopback UDP port, 0 when not running.
    uint16_t Port() const { return port; }

private:
    std::unique_ptr<RoomService> service;
    std::thread thread;
    uint16_t port = 0;
};

}  // namespace server
