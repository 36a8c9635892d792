#pragma once
// A game server's logic, independent of sockets: it takes connection events
// and raw messages, lets every one pass the ClientGate (handshake, size,
// rate, decoding), checks who may do what and answers through a Transport.
// Single-threaded; every call takes the server time in milliseconds, so
// tests and the fuzz target drive it without a clock or a network.
//
// Without a TicketCheck it is a whole room service on its own: lobby,
// matchmaking and rooms. With one it is a game server of a cluster: a
// connection says hello, then enters (or creates) the room its ticket names;
// the lobby and matchmaking are the masters'. With a Directory it reports its
// rooms and figures there whenever they change and at every heartbeat.
//
// Owns the rooms and the per-connection state; the Transport, Metrics,
// TicketCheck and Directory are the caller's and must outlive it.

#include "platform/net/protocol/Codec.h"
#include "server/ClientGate.h"
#include "server/Directory.h"
#include "server/Metrics.h"
#include "server/Room.h"
#include "server/ServerConfig.h"
#include "server/ServiceCore.h"
#include "server/Ticket.h"
#include "server/Transport.h"

#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

namespace server {

/// Where a game server is listed: the directory and its own entry there
/// (id, address, capacity; the figures and rooms are filled in as they change).
struct Listing {
    Directory* directory = nullptr;
    GameServerEntry entry;
};

class ServerCore final : public ServiceCore {
public:
    ServerCore(ServerConfig config, Transport& transport, Metrics& metrics, const TicketCheck* tickets = nullptr,
               Listing listing = {});
    ~ServerCore() override;

    void OnConnect(ConnId id, const std::string& address, int64_t nowMs) override;
    void OnDisconnect(ConnId id, int64_t nowMs) override;
    void OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) override;
    /// Housekeeping: expired inactive players, empty rooms, lobby lists, rates, the directory.
    void Tick(int64_t nowMs) override;

    int RoomCount() const { return static_cast<int>(rooms.size()); }
    const ServerConfig& Config() const { return config; }

private:
    /// What a connection is doing here beyond the gate's record.
    struct Seat {
        bool inLobby = false;
        Room* room = nullptr;
        int32_t actorNumber = 0;
    };

    /// `raw` is the message as it came, which a stream is relayed from.
    void Dispatch(ConnId id, Client& c, Seat& s, engine::net::Message&& message, std::span<const uint8_t> raw,
                  int64_t nowMs);
    void DispatchLobby(ConnId id, Client& c, Seat& s, engine::net::Message& message, int64_t nowMs);

    void OnHello(ConnId id, Client& c, const engine::net::Hello& m, int64_t nowMs);
    void OnEnterRoom(ConnId id, Client& c, Seat& s, engine::net::EnterRoom&& m, int64_t nowMs);
    bool RefuseTicket(ConnId id, Client& c, TicketRefusal reason);
    void OnJoinLobby(ConnId id, Seat& s);
    void OnCreateRoom(ConnId id, Client& c, Seat& s, engine::net::RoomOptions&& options, std::string name,
                      int64_t nowMs);
    void OnJoinRoom(ConnId id, Client& c, Seat& s, const std::string& name);
    void OnJoinRandom(ConnId id, Client& c, Seat& s, const engine::net::JoinRandom& m);
    void OnLeaveRoom(ConnId id, Client& c, Seat& s, const engine::net::LeaveRoom& m, int64_t nowMs);
    void OnSetRoomProps(ConnId id, Seat& s, const engine::net::SetRoomProps& m);
    void OnSetPlayerProps(ConnId id, Seat& s, const engine::net::SetPlayerProps& m);
    void OnCloseRoom(ConnId id, Client& c, Seat& s);
    void OnRpc(ConnId id, Seat& s, engine::net::RpcCall&& m, int64_t nowMs);
    void OnInstantiate(ConnId id, Seat& s, engine::net::Instantiate&& m, int64_t nowMs);
    void OnDestroy(ConnId id, Seat& s, const engine::net::Destroy& m);
    void OnStream(ConnId id, Seat& s, const engine::net::StreamOut& m, std::span<const uint8_t> raw, int64_t nowMs);

    bool Fail(ConnId id, engine::net::Op op, engine::net::ErrorCode code, const std::string& message) {
        return gate.Fail(id, op, code, message);
    }
    /// The sender's room, or a NotInRoom failure.
    Room* RoomOf(ConnId id, Seat& s, engine::net::Op op);
    /// Refuses (NotAllowed) unless the sender is the room's master client.
    bool RequireMaster(ConnId id, Seat& s, engine::net::Op op);
    void PlaceInRoom(ConnId id, Client& c, Seat& s, Room& room, bool created, engine::net::Op op);
    void LeaveCurrentRoom(Client& c, Seat& s, bool inactive, int64_t nowMs);
    std::string NewRoomName();
    void Changed(const Room& room);
    void SendLobbyLists();
    /// Expires inactive players and removes rooms empty for their time-to-live.
    void SweepRooms(int64_t nowMs);
    void Publish(int64_t nowMs);

    ServerConfig config;
    Transport& transport;
    Metrics& metrics;
    ClientGate gate;
    const TicketCheck* tickets;
    Listing listing;
    std::unordered_map<ConnId, Seat> seats;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    /// Nonces of the tickets already used, with the server time they are forgotten at.
    std::unordered_map<uint64_t, int64_t> usedTickets;
    std::set<std::string> changedRooms;
    std::set<std::string> removedRooms;
    std::mt19937_64 random;
    uint64_t nextUserId = 1;
    bool lobbyDirty = false;
    int64_t lastLobbyListMs = 0;
    int64_t lastRoomSweepMs = -1000000;
    int64_t lastPublishMs = -1000000;
};

}  // namespace server
