#pragma once
// The room service's logic, independent of sockets: it takes connection
// events and raw messages, checks every one of them (handshake, size, rate,
// decoding, who may do what) and answers through a Transport. Single-threaded;
// every call takes the server time in milliseconds, so tests and the fuzz
// target drive it without a clock or a network.
//
// Owns the rooms and the per-connection state; the Transport and Metrics are
// the caller's and must outlive it.

#include "platform/net/protocol/Codec.h"
#include "server/Metrics.h"
#include "server/Room.h"
#include "server/ServerConfig.h"
#include "server/Transport.h"

#include <memory>
#include <random>
#include <string>
#include <unordered_map>

namespace server {

class ServerCore {
public:
    ServerCore(ServerConfig config, Transport& transport, Metrics& metrics);

    void OnConnect(ConnId id, const std::string& address, int64_t nowMs);
    /// The connection is gone (timed out, closed by either side).
    void OnDisconnect(ConnId id, int64_t nowMs);
    void OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs);
    /// Housekeeping: expired inactive players, empty rooms, lobby lists, rates.
    void Tick(int64_t nowMs);

    int RoomCount() const { return static_cast<int>(rooms.size()); }
    const ServerConfig& Config() const { return config; }

private:
    struct Connection {
        std::string address;
        std::string userId;
        std::string gameVersion;
        bool welcomed = false;
        bool inLobby = false;
        Room* room = nullptr;
        int32_t actorNumber = 0;
        double tokens = 0;
        int64_t tokensAtMs = 0;
        int malformed = 0;
        int rateDrops = 0;
        bool closing = false;
        int64_t connectedAtMs = 0;
    };

    bool Admit(ConnId id, Connection& c, size_t size, int64_t nowMs);
    void Malformed(ConnId id, Connection& c, const std::string& why);
    void Refuse(ConnId id, Connection& c, const std::string& reason);
    void Dispatch(ConnId id, Connection& c, engine::net::Message&& message, int64_t nowMs);

    void OnHello(ConnId id, Connection& c, const engine::net::Hello& m, int64_t nowMs);
    void OnJoinLobby(ConnId id, Connection& c);
    void OnCreateRoom(ConnId id, Connection& c, engine::net::CreateRoom&& m, int64_t nowMs);
    void OnJoinRoom(ConnId id, Connection& c, const engine::net::JoinRoom& m);
    void OnJoinRandom(ConnId id, Connection& c, const engine::net::JoinRandom& m);
    void OnLeaveRoom(ConnId id, Connection& c, const engine::net::LeaveRoom& m, int64_t nowMs);
    void OnSetRoomProps(ConnId id, Connection& c, const engine::net::SetRoomProps& m);
    void OnSetPlayerProps(ConnId id, Connection& c, const engine::net::SetPlayerProps& m);
    void OnCloseRoom(ConnId id, Connection& c);
    void OnRpc(ConnId id, Connection& c, engine::net::RpcCall&& m, int64_t nowMs);
    void OnInstantiate(ConnId id, Connection& c, engine::net::Instantiate&& m, int64_t nowMs);
    void OnDestroy(ConnId id, Connection& c, const engine::net::Destroy& m);
    void OnStream(ConnId id, Connection& c, engine::net::StreamOut&& m, int64_t nowMs);

    /// Answers OpFailed and logs the refusal; returns false so callers can `return Fail(...)`.
    bool Fail(ConnId id, engine::net::Op op, engine::net::ErrorCode code, const std::string& message);
    /// The sender's room, or a NotInRoom failure.
    Room* RoomOf(ConnId id, Connection& c, engine::net::Op op);
    /// Refuses (NotAllowed) unless the sender is the room's master client.
    bool RequireMaster(ConnId id, Connection& c, engine::net::Op op);
    void EnterRoom(ConnId id, Connection& c, Room& room, bool created);
    void LeaveCurrentRoom(Connection& c, bool inactive, int64_t nowMs);
    std::string NewRoomName();
    void SendLobbyLists();
    /// Expires inactive players and removes rooms empty for their time-to-live.
    void SweepRooms(int64_t nowMs);
    void CloseSilentConnections(int64_t nowMs);

    ServerConfig config;
    Transport& transport;
    Metrics& metrics;
    std::unordered_map<ConnId, Connection> connections;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    std::mt19937_64 random;
    uint64_t nextUserId = 1;
    bool lobbyDirty = false;
    int64_t lastLobbyListMs = 0;
    int64_t lastSilenceCheckMs = 0;
    int64_t lastRoomSweepMs = -1000000;
};

}  // namespace server
