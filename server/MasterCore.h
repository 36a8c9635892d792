#pragma once
// A master's logic, independent of sockets: the lobby and matchmaking of a
// cluster, served from the directory. A client says hello and gets its user
// id; the lobby lists the rooms of every game server; a create, a join by
// name or a random join is answered with a Redirect to the game server that
// holds the room (for a new room: the least-loaded one) and a ticket for it.
// Single-threaded like ServerCore; the Directory and TicketSigner are the
// caller's and must outlive it.

#include "server/ClientGate.h"
#include "server/Directory.h"
#include "server/Metrics.h"
#include "server/ServerConfig.h"
#include "server/ServiceCore.h"
#include "server/TicketSigner.h"

#include <memory>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server {

class MasterCore final : public ServiceCore {
public:
    MasterCore(ServerConfig config, Transport& transport, Metrics& metrics, Directory& directory,
               const TicketSigner& signer);

    void OnConnect(ConnId id, const std::string& address, int64_t nowMs) override;
    void OnDisconnect(ConnId id, int64_t nowMs) override;
    void OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) override;
    void Tick(int64_t nowMs) override;

private:
    /// A room a player is sent to, and where it lives.
    struct Target {
        const GameServerEntry* server = nullptr;
        std::string room;
    };
    /// A room this master has just sent its creator to make, which the
    /// directory may not list yet: the room as it will be listed, and its server.
    struct Announced {
        std::string serverId;
        DirectoryRoom room;
        int64_t atMs = 0;
    };

    void Dispatch(ConnId id, Client& c, engine::net::Message&& message, int64_t nowMs);
    void OnHello(ConnId id, Client& c, const engine::net::Hello& m, int64_t nowMs);
    void OnJoinLobby(ConnId id);
    void OnCreateRoom(ConnId id, Client& c, engine::net::RoomOptions options);
    void OnJoinRoom(ConnId id, Client& c, const std::string& name);
    void OnJoinRandom(ConnId id, Client& c, const engine::net::JoinRandom& m);
    /// Signs a ticket for `target` and sends the player there.
    void Redirect(ConnId id, Client& c, engine::net::Op op, const Target& target, bool create);

    /// The least-loaded game server with room for one more room, or null.
    const GameServerEntry* LeastLoaded(const DirectoryView& view) const;
    /// Players this master sent to a server or room lately that the
    /// directory, which shows `shownPlayers` there now, does not count yet.
    int Pending(const std::string& key, int shownPlayers) const;
    /// Records a player sent to a server or room that the directory shows with `shownPlayers`.
    void NoteSent(const std::string& key, int shownPlayers);
    std::string NewRoomName(const DirectoryView& view);
    /// Every room of the view, then the announced ones it does not list yet.
    template <class F>
    void ForEachRoom(const DirectoryView& view, F&& visit) const;
    void ForgetListedAnnouncements(const DirectoryView& view, int64_t nowMs);
    /// The room of that name and game version, listed or announced, and its server; nulls if none.
    std::pair<const GameServerEntry*, const DirectoryRoom*> FindRoom(const DirectoryView& view, const std::string& name,
                                                                     const std::string& gameVersion) const;
    void SendLobbyLists(const DirectoryView& view);

    ServerConfig config;
    Transport& transport;
    Metrics& metrics;
    Directory& directory;
    const TicketSigner& signer;
    ClientGate gate;
    std::unordered_map<ConnId, bool> inLobby;
    /// Players this master sent to a server ("s:ID") or room ("r:NAME") lately: when,
    /// and how many players the directory showed there when the first of them was sent.
    struct Sent {
        std::vector<int64_t> atMs;
        int shownPlayers = 0;
    };
    std::unordered_map<std::string, Sent> pending;
    std::unordered_map<std::string, Announced> announced;  ///< by room name
    int64_t clockMs = 0;
    uint64_t seenVersion = 0;
    std::mt19937_64 random;
    bool lobbyDirty = false;
    int64_t lastLobbyListMs = 0;
};

}  // namespace server
