#pragma once
// Settings of one room-service process, from command-line flags and an
// optional JSON config file (flags win over the file). Every limit here
// protects the service from clients: nothing a client sends can raise one.
// The ticket secret is read from the file or the environment only, so it
// never shows in a process list, and it is never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// What one process runs: a master (lobby and matchmaking) with game loops
/// (rooms), a master alone, or game loops alone.
enum class ServerRole { All, Master, Game };

struct ServerConfig {
    ServerRole role = ServerRole::All;
    /// UDP port clients connect to: the master's (roles all and master) or
    /// the first game loop's (role game); 0 picks a free port.
    uint16_t port = 7777;
    /// Game loops of this process, each with its own ENet host, port, thread and rooms.
    int gameThreads = 1;
    /// UDP port of the first game loop in role all (the others count up from
    /// it); 0: the port after `port`, or free ports when `port` is 0.
    uint16_t gamePort = 0;
    /// The cluster's shared directory, "redis://HOST:PORT"; empty keeps it
    /// inside the process, which only role all can do.
    std::string directory;
    /// The host players reach this process's game loops at, as announced in
    /// the directory; empty: the bind address (127.0.0.1 for 0.0.0.0).
    std::string publicHost;
    /// Directory name of this process's game servers (loop i is "<id>-<i>");
    /// empty picks a random one.
    std::string serverId;
    /// Shared secret of the join tickets (config file or BATON_TICKET_SECRET);
    /// role all makes a random one of its own when none is given.
    std::string ticketSecret;
    /// How long a join ticket stays valid, ms.
    int ticketTtlMs = 10000;
    /// A game server refreshes its directory entry this often, ms...
    int heartbeatMs = 1000;
    /// ...and the entry vanishes this long after the last refresh, ms.
    int directoryTtlMs = 3000;
    /// How often a master reads the directory, ms.
    int directoryRefreshMs = 200;
    /// How long a master keeps serving from its last view of an unreachable directory, ms.
    int directoryGraceMs = 30000;
    /// Connections one address may hold at once, and open per minute (a
    /// burst of `connectBurstPerAddress` allowed).
    int maxConnectionsPerAddress = 32;
    int connectsPerAddressPerMinute = 60;
    int connectBurstPerAddress = 16;
    /// Addresses the two connection limits above do not apply to (the
    /// traffic limits always do): local load generators and the embedded game.
    std::vector<std::string> unlimitedAddresses = {"127.0.0.1"};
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
    /// Housekeeping cadence of a loop, ms (time-to-lives, lobby lists, the directory, metrics).
    int tickMs = 2;
    /// Least wait between two passes of a loop, microseconds: fewer passes on a busy loop,
    /// paid for by every message's wait. None by default: measured on loopback, a wait of
    /// 100-500 us raised the relay latency at every load and held no more rooms.
    int passGapUs = 0;
    /// Whether each game loop sends its datagrams from a thread of its own, so
    /// that the loop relays the next ones meanwhile (one more thread, mostly
    /// asleep on a quiet loop).
    bool sendThread = true;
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
    /// A connection that acknowledges nothing for this long is dropped, ms: long enough for a
    /// phone changing networks or a client busy loading a track.
    int peerTimeoutMs = 10000;
    /// Kernel receive and send buffer of the UDP socket, bytes: room for the
    /// bursts that arrive while a tick is busy (the kernel caps it at
    /// net.core.rmem_max / wmem_max; the server logs what it got).
    int socketBufferBytes = 4 * 1024 * 1024;
    /// Loopback port of the metrics page (Prometheus text format); 0 = off.
    uint16_t metricsPort = 0;
};

/// The configuration from `args` (argv without the program name), or nullopt
/// with `error` set. "--help" gives nullopt with the usage text in `error`.
std::optional<ServerConfig> ParseServerArgs(const std::vector<std::string>& args, std::string& error);

/// "all", "master" or "game"; nullopt for anything else.
std::optional<ServerRole> ParseServerRole(const std::string& text);

/// Applies the keys of a JSON config file (same names as the fields above)
/// onto `config`; false with `error` set if the file cannot be read or parsed.
bool LoadServerConfigFile(const std::string& path, ServerConfig& config, std::string& error);

}  // namespace server
