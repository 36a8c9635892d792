#pragma once
// The directory of a room service: which game servers are alive, where
// players reach them, how loaded they are and which rooms each holds. Game
// loops publish their part; masters read the whole to serve the lobby and
// matchmaking. Inside one process it is a table (LocalDirectory); a cluster
// shares it through Redis (RedisDirectory). Every operation is safe from any
// thread and none waits on the network, except ClaimRoomName.

#include "platform/net/protocol/Messages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace server {

/// One room as the directory knows it.
struct DirectoryRoom {
    std::string name;
    std::string gameVersion;
    bool isOpen = true;
    bool isVisible = true;
    int32_t playerCount = 0;
    int32_t maxPlayers = 0;
    engine::net::PropertyTable lobbyProperties;  ///< its lobby-listed keys that have a value

    bool IsListed() const { return isOpen && isVisible; }
    bool IsFull() const { return playerCount >= maxPlayers; }
    /// Whether every expected key is lobby-listed here with an equal value.
    bool Matches(const engine::net::PropertyTable& expected) const;
    engine::net::RoomInfo Info() const { return {name, lobbyProperties, playerCount, maxPlayers}; }
};

/// One game server (one game loop) and its rooms.
struct GameServerEntry {
    std::string id;
    std::string host;
    uint16_t port = 0;
    int players = 0;
    int capacity = 0;  ///< players it takes at most (its connection slots)
    int maxRooms = 0;
    std::map<std::string, DirectoryRoom> rooms;

    /// Share of its capacity in use, the measure of "least loaded".
    double Load() const { return capacity > 0 ? double(players) / capacity : 1.0; }
    bool HasRoomFor(int newRooms) const {
        return players < capacity && static_cast<int>(rooms.size()) + newRooms <= maxRooms;
    }
};

/// What a game loop tells the directory: its figures, the rooms that
/// changed and the ones it no longer holds. Sent whenever rooms change and at
/// every heartbeat (then perhaps with no room at all), which keeps it alive.
struct DirectoryUpdate {
    GameServerEntry server;  ///< figures only; its rooms map is empty
    std::vector<DirectoryRoom> changed;
    std::vector<std::string> removed;
};

/// All servers alive, by id.
struct DirectoryView {
    std::map<std::string, GameServerEntry> servers;
    uint64_t version = 0;  ///< grows with every change
};

/// How the directory fares, for the log and the metrics.
struct DirectoryStatus {
    bool shared = false;      ///< a cluster's (Redis) rather than this process's
    bool reachable = true;    ///< the last exchange with the store worked
    bool stale = false;       ///< masters serve from a view older than the last refresh
    uint64_t errors = 0;      ///< failed exchanges with the store
    uint64_t badEntries = 0;  ///< entries that did not parse and were skipped
    double latencyMs = 0;     ///< the last exchange's round trip
    int64_t viewAgeMs = 0;    ///< age of the view masters serve from
};

enum class NameClaim { Claimed, Taken, Unavailable };

class Directory {
public:
    virtual ~Directory() = default;
    /// A game loop's news; never waits.
    virtual void Publish(DirectoryUpdate update) = 0;
    /// A game loop that stops cleanly leaves at once rather than at its time-to-live.
    virtual void Withdraw(const std::string& serverId) = 0;
    /// The latest view (empty once it is older than the grace period).
    virtual std::shared_ptr<const DirectoryView> View() const = 0;
    /// Reserves a new room name across the cluster: Taken when some master
    /// already did, Unavailable when the store cannot be asked.
    virtual NameClaim ClaimRoomName(const std::string& name, const std::string& serverId) = 0;
    virtual DirectoryStatus Status() const = 0;
};

}  // namespace server

namespace server {

/// Lays `update` over the entry of its server (figures replaced, rooms merged).
void ApplyUpdate(GameServerEntry& entry, DirectoryUpdate&& update);

}  // namespace server
