#pragma once
// The messages exchanged by the room server and its clients. Each message is
// one MessagePack array [kind, field, field, ...]; the fields of every struct
// below are listed by its Fields() in wire order. Client and server share this
// header, so both sides always agree on the layout; kProtocolVersion changes
// whenever a layout does, and a server refuses clients of another version.
//
// Times are server milliseconds (ServerClock); positions are metres, rotations
// unit quaternions.

#include "platform/net/protocol/Value.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::net {

inline constexpr uint32_t kProtocolVersion = 2;

/// ENet channels: control, properties and remote calls travel reliable and
/// ordered; state streams travel unreliable and sequenced (late ones dropped).
enum class Channel : uint8_t { Reliable = 0, Stream = 1 };
inline constexpr size_t kChannelCount = 2;

enum class MsgKind : uint8_t {
    Hello = 1,
    Welcome,
    Rejected,
    JoinLobby,
    LobbyJoined,
    RoomList,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    JoinedRoom,
    OpFailed,
    LeftRoom,
    PlayerJoined,
    PlayerLeft,
    MasterChanged,
    SetRoomProps,
    RoomPropsChanged,
    SetPlayerProps,
    PlayerPropsChanged,
    CloseRoom,
    RpcCall,
    RpcEvent,
    Instantiate,
    Instantiated,
    Destroy,
    Destroyed,
    StreamOut,
    StreamIn,
    TimeRequest,
    TimeReply,
    Redirect,
    EnterRoom,
};

/// Operations that can fail with an OpFailed answer.
enum class Op : uint8_t {
    CreateRoom = 1,
    JoinRoom,
    JoinRandom,
    SetRoomProps,
    SetPlayerProps,
    CloseRoom,
    Rpc,
    Instantiate,
    Destroy,
    LeaveRoom
};

/// Error codes of OpFailed.
enum class ErrorCode : int32_t {
    NoMatchFound = 32760,
    GameFull = 32765,
    GameClosed = 32764,
    GameDoesNotExist = 32758,
    ServerFull = 32762,
    NotInRoom = 1,
    NotAllowed = 2,
    InvalidRequest = 3,
    AlreadyInRoom = 4,
};

// ---- connection --------------------------------------------------------

/// Client -> server, first message of a connection.
struct Hello {
    static constexpr MsgKind kKind = MsgKind::Hello;
    uint32_t protocolVersion = kProtocolVersion;
    std::string appId;
    std::string gameVersion;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.protocolVersion, s.appId, s.gameVersion);
    }
};

/// Server -> client: the connection is accepted ("connected to master").
struct Welcome {
    static constexpr MsgKind kKind = MsgKind::Welcome;
    std::string userId;
    int64_t serverTimeMs = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.userId, s.serverTimeMs);
    }
};

/// Server -> client, just before the server closes the connection.
struct Rejected {
    static constexpr MsgKind kKind = MsgKind::Rejected;
    std::string reason;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.reason);
    }
};

struct TimeRequest {
    static constexpr MsgKind kKind = MsgKind::TimeRequest;
    int64_t clientTimeMs = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.clientTimeMs);
    }
};

struct TimeReply {
    static constexpr MsgKind kKind = MsgKind::TimeReply;
    int64_t clientTimeMs = 0;
    int64_t serverTimeMs = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.clientTimeMs, s.serverTimeMs);
    }
};

// ---- lobby and matchmaking ----------------------------------------------

struct JoinLobby {
    static constexpr MsgKind kKind = MsgKind::JoinLobby;
    template <class S, class F>
    static void Fields(S&, F&& f) {
        f();
    }
};

struct LobbyJoined {
    static constexpr MsgKind kKind = MsgKind::LobbyJoined;
    template <class S, class F>
    static void Fields(S&, F&& f) {
        f();
    }
};

/// One open, visible room as the lobby lists it.
struct RoomInfo {
    std::string name;
    PropertyTable lobbyProperties;  ///< only the lobby-listed keys
    int32_t playerCount = 0;
    int32_t maxPlayers = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.name, s.lobbyProperties, s.playerCount, s.maxPlayers);
    }
};

/// Server -> clients in the lobby, on joining it and whenever the list changes.
struct RoomList {
    static constexpr MsgKind kKind = MsgKind::RoomList;
    std::vector<RoomInfo> rooms;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.rooms);
    }
};

struct RoomOptions {
    bool isVisible = true;
    bool isOpen = true;
    int32_t maxPlayers = 0;   ///< 0: the server's limit
    int32_t playerTtlMs = 0;  ///< how long a player who left as inactive stays listed
    PropertyTable customProperties;
    std::vector<std::string> lobbyKeys;  ///< keys listed in the lobby and matched by random joins
    bool publishUserId = false;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.isVisible, s.isOpen, s.maxPlayers, s.playerTtlMs, s.customProperties, s.lobbyKeys, s.publishUserId);
    }
};

/// Client -> server; the server names the room.
struct CreateRoom {
    static constexpr MsgKind kKind = MsgKind::CreateRoom;
    RoomOptions options;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.options);
    }
};

struct JoinRoom {
    static constexpr MsgKind kKind = MsgKind::JoinRoom;
    std::string name;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.name);
    }
};

/// Client -> server: join a random open, visible room whose lobby-listed
/// properties match `expectedProperties` (and whose capacity is `maxPlayers`
/// when that is not 0).
struct JoinRandom {
    static constexpr MsgKind kKind = MsgKind::JoinRandom;
    PropertyTable expectedProperties;
    int32_t maxPlayers = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.expectedProperties, s.maxPlayers);
    }
};

struct LeaveRoom {
    static constexpr MsgKind kKind = MsgKind::LeaveRoom;
    bool becomeInactive = false;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.becomeInactive);
    }
};

struct OpFailed {
    static constexpr MsgKind kKind = MsgKind::OpFailed;
    Op op = Op::CreateRoom;
    int32_t code = 0;
    std::string message;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.op, s.code, s.message);
    }
};

// ---- room membership ----------------------------------------------------

struct PlayerInfo {
    int32_t actorNumber = 0;
    std::string userId;  ///< empty unless the room publishes user ids
    PropertyTable properties;
    bool isInactive = false;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.actorNumber, s.userId, s.properties, s.isInactive);
    }
};

/// Server -> client: the client is in the room (`created` when it made it).
/// Followed by the cached Instantiated messages, then live traffic.
struct JoinedRoom {
    static constexpr MsgKind kKind = MsgKind::JoinedRoom;
    std::string name;
    bool created = false;
    int32_t localActorNumber = 0;
    int32_t masterActorNumber = 0;
    RoomOptions options;              ///< customProperties holds the current room properties
    std::vector<PlayerInfo> players;  ///< in join order, the local player included
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.name, s.created, s.localActorNumber, s.masterActorNumber, s.options, s.players);
    }
};

struct LeftRoom {
    static constexpr MsgKind kKind = MsgKind::LeftRoom;
    template <class S, class F>
    static void Fields(S&, F&& f) {
        f();
    }
};

struct PlayerJoined {
    static constexpr MsgKind kKind = MsgKind::PlayerJoined;
    PlayerInfo player;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.player);
    }
};

/// `isInactive`: the player left as inactive and stays listed until his
/// time-to-live ends (then a second PlayerLeft with isInactive false follows).
struct PlayerLeft {
    static constexpr MsgKind kKind = MsgKind::PlayerLeft;
    int32_t actorNumber = 0;
    bool isInactive = false;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.actorNumber, s.isInactive);
    }
};

struct MasterChanged {
    static constexpr MsgKind kKind = MsgKind::MasterChanged;
    int32_t actorNumber = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.actorNumber);
    }
};

// ---- properties ---------------------------------------------------------

/// Client -> server, master client only. Null values remove keys.
struct SetRoomProps {
    static constexpr MsgKind kKind = MsgKind::SetRoomProps;
    PropertyTable properties;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.properties);
    }
};

struct RoomPropsChanged {
    static constexpr MsgKind kKind = MsgKind::RoomPropsChanged;
    PropertyTable changed;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.changed);
    }
};

/// Client -> server; `actorNumber` must be the sender's own.
struct SetPlayerProps {
    static constexpr MsgKind kKind = MsgKind::SetPlayerProps;
    int32_t actorNumber = 0;
    PropertyTable properties;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.actorNumber, s.properties);
    }
};

struct PlayerPropsChanged {
    static constexpr MsgKind kKind = MsgKind::PlayerPropsChanged;
    int32_t actorNumber = 0;
    PropertyTable changed;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.actorNumber, s.changed);
    }
};

/// Client -> server, master client only: nobody else may join.
struct CloseRoom {
    static constexpr MsgKind kKind = MsgKind::CloseRoom;
    template <class S, class F>
    static void Fields(S&, F&& f) {
        f();
    }
};

// ---- remote calls and networked objects ---------------------------------

/// Client -> server: a remote call on object `viewId` (0: the room itself) for
/// every player of the room, the sender included.
struct RpcCall {
    static constexpr MsgKind kKind = MsgKind::RpcCall;
    int32_t viewId = 0;
    std::string method;
    ValueArray args;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId, s.method, s.args);
    }
};

/// Server -> clients; `senderActorNumber` is the sender the server saw.
struct RpcEvent {
    static constexpr MsgKind kKind = MsgKind::RpcEvent;
    int32_t senderActorNumber = 0;
    int32_t viewId = 0;
    std::string method;
    ValueArray args;
    int64_t serverTimeMs = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.senderActorNumber, s.viewId, s.method, s.args, s.serverTimeMs);
    }
};

struct Instantiate {
    static constexpr MsgKind kKind = MsgKind::Instantiate;
    std::string model;
    Vec3 position;
    Quat rotation;
    ValueArray data;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.model, s.position, s.rotation, s.data);
    }
};

/// Server -> clients (the creator included); the server picks the view id.
struct Instantiated {
    static constexpr MsgKind kKind = MsgKind::Instantiated;
    int32_t viewId = 0;
    int32_t ownerActorNumber = 0;
    std::string model;
    Vec3 position;
    Quat rotation;
    ValueArray data;
    int64_t serverTimeMs = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId, s.ownerActorNumber, s.model, s.position, s.rotation, s.data, s.serverTimeMs);
    }
};

struct Destroy {
    static constexpr MsgKind kKind = MsgKind::Destroy;
    int32_t viewId = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId);
    }
};

struct Destroyed {
    static constexpr MsgKind kKind = MsgKind::Destroyed;
    int32_t viewId = 0;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId);
    }
};

/// Client -> server on the stream channel: the owner's state of `viewId`.
struct StreamOut {
    static constexpr MsgKind kKind = MsgKind::StreamOut;
    int32_t viewId = 0;
    ValueArray values;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId, s.values);
    }
};

/// Server -> the other players, stamped with the server time of arrival.
struct StreamIn {
    static constexpr MsgKind kKind = MsgKind::StreamIn;
    int32_t viewId = 0;
    int64_t serverTimeMs = 0;
    ValueArray values;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.viewId, s.serverTimeMs, s.values);
    }
};

// ---- redirection to a game server ----------------------------------------

/// Master -> client: the answer to a CreateRoom, JoinRoom or JoinRandom (`op`)
/// when the room lives on a game server. The client connects to host:port,
/// says Hello and sends EnterRoom with the ticket, which only that server
/// accepts, for that room and user, and only until it expires.
struct Redirect {
    static constexpr MsgKind kKind = MsgKind::Redirect;
    Op op = Op::JoinRoom;
    std::string host;
    int32_t port = 0;
    std::string roomName;
    std::string ticket;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.op, s.host, s.port, s.roomName, s.ticket);
    }
};

/// Client -> game server, right after its Hello: enter (or, when the ticket
/// says so, create with `options`) the room a master sent it to.
struct EnterRoom {
    static constexpr MsgKind kKind = MsgKind::EnterRoom;
    std::string ticket;
    std::string roomName;
    std::string userId;
    RoomOptions options;
    template <class S, class F>
    static void Fields(S& s, F&& f) {
        f(s.ticket, s.roomName, s.userId, s.options);
    }
};

/// A visitor of a Message made of one lambda per message type (and `auto&` for the rest).
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

using Message =
    std::variant<Hello, Welcome, Rejected, TimeRequest, TimeReply, JoinLobby, LobbyJoined, RoomList, CreateRoom,
                 JoinRoom, JoinRandom, LeaveRoom, OpFailed, JoinedRoom, LeftRoom, PlayerJoined, PlayerLeft,
                 MasterChanged, SetRoomProps, RoomPropsChanged, SetPlayerProps, PlayerPropsChanged, CloseRoom, RpcCall,
                 RpcEvent, Instantiate, Instantiated, Destroy, Destroyed, StreamOut, StreamIn, Redirect, EnterRoom>;

}  // namespace engine::net
