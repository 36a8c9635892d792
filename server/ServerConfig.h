#pragma once
// Settings of one room server, from command-line flags and an optional JSON
// config file (flags win over the file). Every limit here protects the server
// from clients: nothing a client sends can raise one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerConfig {
    /// UDP port of the room service; 0 picks a free port.
    uint16_t port = 7777;
    /// Address the service binds to ("127.0.0.1" keeps it local).
    std::string bindAddress = "0.0.0.0";
    /// The application id clients must present at connect.
    std::string appId = "baton";
    /// Connections accepted at once (ENet allows at most 4095).
    int maxConnections = 4095;
    int maxRooms = 1000;
    /// Cap on a room's capacity; also the capacity of rooms created with 0.
    int maxPlayersPerRoom = 8;
    /// Networked objects one player may own at once.
    int maxObjectsPerPlayer = 32;
    /// How long a room without players survives, ms.
    int emptyRoomTtlMs = 2000;
    /// Longest player time-to-live a room may ask for, ms.
    int maxPlayerTtlMs = 60000;
    /// Length of one loop tick, ms: what arrives during it is handled, then every peer is flushed once.
    int tickMs = 2;
    /// Largest accepted message, bytes.
    int maxMessageBytes = 8 * 1024;
    /// Sustained messages per second per connection, and the burst allowed above it.
    int messagesPerSecond = 120;
    int messageBurst = 240;
    /// Malformed messages (or rate-limit drops) after which a connection is closed.
    int maxMalformed = 10;
    int maxRateDrops = 500;
    /// A connection that has not said hello within this long is closed, ms.
    int helloTimeoutMs = 10000;
    /// Kernel receive and send buffer of the UDP socket, bytes: room for the
    /// bursts that arrive while a tick is busy (the kernel caps it at
    /// net.core.rmem_max / wmem_max; the server logs what it got).
    int socketBufferBytes = 4 * 1024 * 1024;
    /// Loopback port of the plain-text metrics page; 0 = off.
    uint16_t metricsPort = 0;
};

/// The configuration from `args` (argv without the program name), or nullopt
/// with `error` set. "--help" gives nullopt with the usage text in `error`.
std::optional<ServerConfig> ParseServerArgs(const std::vector<std::string>& args, std::string& error);

/// Applies the keys of a JSON config file (same names as the fields above)
/// onto `config`; false with `error` set if the file cannot be read or parsed.
bool LoadServerConfigFile(const std::string& path, ServerConfig& config, std::string& error);

}  // namespace server
