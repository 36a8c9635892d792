#include "server/ServerCore.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {

using namespace engine::net;

namespace {

constexpr int64_t kLobbyListIntervalMs = 500;
// Player and room time-to-lives are seconds long; sweeping every room each
// tick would cost more than the relay of a busy tick's messages.
constexpr int64_t kRoomSweepIntervalMs = 50;
constexpr size_t kMaxListedRooms = 200;
constexpr size_t kMaxGameVersionLength = 32;

// Rooms' lobby-listed values are their creators' choice, so a list can
// outgrow what clients accept: it is cut (to its first half, again and again)
// until it fits.
Bytes EncodeFitting(RoomList& list) {
    Bytes bytes = Encode(list);
    while (bytes.size() > kMaxMessageBytes) {
        list.rooms.resize(list.rooms.size() / 2);
        bytes = Encode(list);
    }
    return bytes;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

ServerCore::ServerCore(ServerConfig config_, Transport& transport_, Metrics& metrics_)
    : config(std::move(config_)), transport(transport_), metrics(metrics_), random(std::random_device{}()) {}

void ServerCore::OnConnect(ConnId id, const std::string& address, int64_t nowMs) {
    Connection& c = connections[id];
    c.address = address;
    c.tokens = config.messageBurst;
    c.tokensAtMs = nowMs;
    c.connectedAtMs = nowMs;
    metrics.connections = static_cast<int>(connections.size());
}

void ServerCore::OnDisconnect(ConnId id, int64_t nowMs) {
    auto it = connections.find(id);
    if (it == connections.end()) return;
    if (it->second.welcomed) engine::log::Info("disconnected: {} ({})", it->second.userId, it->second.address);
    LeaveCurrentRoom(it->second, true, nowMs);
    connections.erase(it);
    metrics.connections = static_cast<int>(connections.size());
}

void ServerCore::OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) {
    auto it = connections.find(id);
    if (it == connections.end()) return;
    Connection& c = it->second;
    metrics.totals.messagesIn++;
    metrics.totals.bytesIn += size;
    if (c.closing || !Admit(id, c, size, nowMs)) return;
    std::string error;
    std::optional<Message> message = Decode(data, size, &error);
    if (!message) return Malformed(id, c, error);
    const bool isHello = std::holds_alternative<Hello>(*message);
    if (isHello == c.welcomed) return Malformed(id, c, isHello ? "second hello" : "message before hello");
    Dispatch(id, c, std::move(*message), nowMs);
}

// Size and rate limits: a token bucket refilled at messagesPerSecond.
bool ServerCore::Admit(ConnId id, Connection& c, size_t size, int64_t nowMs) {
    if (size > static_cast<size_t>(config.maxMessageBytes)) {
        Malformed(id, c, fmt::format("message of {} bytes", size));
        return false;
    }
    const double refill = double(nowMs - c.tokensAtMs) * config.messagesPerSecond / 1000.0;
    c.tokens = std::min<double>(config.messageBurst, c.tokens + std::max(0.0, refill));
    c.tokensAtMs = nowMs;
    if (c.tokens >= 1) {
        c.tokens -= 1;
        return true;
    }
    metrics.totals.rateLimited++;
    if (++c.rateDrops == 1) engine::log::Warn("rate limit: dropping messages of {} ({})", c.userId, c.address);
    if (c.rateDrops >= config.maxRateDrops) Refuse(id, c, "message rate");
    return false;
}

void ServerCore::Malformed(ConnId id, Connection& c, const std::string& why) {
    metrics.totals.malformed++;
    engine::log::Warn("malformed message from {} ({}): {}", c.userId, c.address, why);
    if (++c.malformed >= config.maxMalformed) Refuse(id, c, "malformed messages");
}

void ServerCore::Refuse(ConnId id, Connection& c, const std::string& reason) {
    if (c.closing) return;
    c.closing = true;
    metrics.totals.rejections++;
    metrics.totals.closedConnections++;
    engine::log::Warn("rejected connection {} ({}): {}", c.userId, c.address, reason);
    transport.Send(id, Channel::Reliable, Encode(Rejected{reason}));
    transport.Close(id);
}

void ServerCore::Dispatch(ConnId id, Connection& c, Message&& message, int64_t nowMs) {
    std::visit(Overloaded{
                   [&](Hello& m) { OnHello(id, c, m, nowMs); },
                   [&](TimeRequest& m) {
                       transport.Send(id, Channel::Reliable, Encode(TimeReply{m.clientTimeMs, nowMs}));
                   },
                   [&](JoinLobby&) { OnJoinLobby(id, c); },
                   [&](CreateRoom& m) { OnCreateRoom(id, c, std::move(m), nowMs); },
                   [&](JoinRoom& m) { OnJoinRoom(id, c, m); },
                   [&](JoinRandom& m) { OnJoinRandom(id, c, m); },
                   [&](LeaveRoom& m) { OnLeaveRoom(id, c, m, nowMs); },
                   [&](SetRoomProps& m) { OnSetRoomProps(id, c, m); },
                   [&](SetPlayerProps& m) { OnSetPlayerProps(id, c, m); },
                   [&](CloseRoom&) { OnCloseRoom(id, c); },
                   [&](RpcCall& m) { OnRpc(id, c, std::move(m), nowMs); },
                   [&](Instantiate& m) { OnInstantiate(id, c, std::move(m), nowMs); },
                   [&](Destroy& m) { OnDestroy(id, c, m); },
                   [&](StreamOut& m) { OnStream(id, c, std::move(m), nowMs); },
                   [&](auto&) { Malformed(id, c, "server-to-client message"); },
               },
               message);
}

void ServerCore::OnHello(ConnId id, Connection& c, const Hello& m, int64_t nowMs) {
    if (m.protocolVersion != kProtocolVersion)
        return Refuse(id, c,
                      fmt::format("protocol version {} (server speaks {})", m.protocolVersion, kProtocolVersion));
    if (m.appId != config.appId) return Refuse(id, c, "unknown application id");
    if (m.gameVersion.empty() || m.gameVersion.size() > kMaxGameVersionLength) return Refuse(id, c, "bad game version");
    c.welcomed = true;
    c.gameVersion = m.gameVersion;
    c.userId = fmt::format("u{}", nextUserId++);
    engine::log::Info("connected: {} ({}), game version {}", c.userId, c.address, c.gameVersion);
    transport.Send(id, Channel::Reliable, Encode(Welcome{c.userId, nowMs}));
}

void ServerCore::OnJoinLobby(ConnId id, Connection& c) {
    c.inLobby = c.room == nullptr;
    transport.Send(id, Channel::Reliable, Encode(LobbyJoined{}));
    lobbyDirty = true;
}

bool ServerCore::Fail(ConnId id, Op op, ErrorCode code, const std::string& message) {
    metrics.totals.rejections++;
    const auto it = connections.find(id);
    engine::log::Info("refused op {} of {}: {}", static_cast<int>(op), it == connections.end() ? "" : it->second.userId,
                      message);
    transport.Send(id, Channel::Reliable, Encode(OpFailed{op, static_cast<int32_t>(code), message}));
    return false;
}

Room* ServerCore::RoomOf(ConnId id, Connection& c, Op op) {
    if (!c.room) Fail(id, op, ErrorCode::NotInRoom, "not in a room");
    return c.room;
}

bool ServerCore::RequireMaster(ConnId id, Connection& c, Op op) {
    if (!RoomOf(id, c, op)) return false;
    if (c.room->MasterActorNumber() != c.actorNumber)
        return Fail(id, op, ErrorCode::NotAllowed, "not the master client");
    return true;
}

void ServerCore::OnCreateRoom(ConnId id, Connection& c, CreateRoom&& m, int64_t nowMs) {
    RoomOptions& o = m.options;
    if (c.room) return void(Fail(id, Op::CreateRoom, ErrorCode::AlreadyInRoom, "already in a room"));
    if (static_cast<int>(rooms.size()) >= config.maxRooms)
        return void(Fail(id, Op::CreateRoom, ErrorCode::ServerFull, "server full"));
    if (o.maxPlayers == 0) o.maxPlayers = config.maxPlayersPerRoom;
    if (o.maxPlayers < 0 || o.maxPlayers > config.maxPlayersPerRoom || o.playerTtlMs < 0 ||
        o.playerTtlMs > config.maxPlayerTtlMs)
        return void(Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, "bad room options"));
    std::string name = NewRoomName();
    auto room = std::make_unique<Room>(name, c.gameVersion, std::move(o), transport);
    Room& ref = *room;
    rooms.emplace(std::move(name), std::move(room));
    metrics.rooms = RoomCount();
    engine::log::Info("room {} created by {} at {}", ref.Name(), c.userId, nowMs);
    EnterRoom(id, c, ref, true);
}

void ServerCore::OnJoinRoom(ConnId id, Connection& c, const JoinRoom& m) {
    if (c.room) return void(Fail(id, Op::JoinRoom, ErrorCode::AlreadyInRoom, "already in a room"));
    const auto it = rooms.find(m.name);
    if (it == rooms.end() || it->second->GameVersion() != c.gameVersion)
        return void(Fail(id, Op::JoinRoom, ErrorCode::GameDoesNotExist, "room does not exist"));
    Room& room = *it->second;
    if (!room.Options().isOpen) return void(Fail(id, Op::JoinRoom, ErrorCode::GameClosed, "room closed"));
    if (room.IsFull()) return void(Fail(id, Op::JoinRoom, ErrorCode::GameFull, "room full"));
    EnterRoom(id, c, room, false);
}

// A random room among every listed, not full room of the same game version
// whose lobby-listed properties match, rather than the fullest.
void ServerCore::OnJoinRandom(ConnId id, Connection& c, const JoinRandom& m) {
    if (c.room) return void(Fail(id, Op::JoinRandom, ErrorCode::AlreadyInRoom, "already in a room"));
    std::vector<Room*> candidates;
    for (auto& [name, room] : rooms) {
        if (room->GameVersion() != c.gameVersion || !room->IsListed() || room->IsFull()) continue;
        if (m.maxPlayers != 0 && room->Options().maxPlayers != m.maxPlayers) continue;
        if (room->MatchesLobbyProperties(m.expectedProperties)) candidates.push_back(room.get());
    }
    if (candidates.empty()) return void(Fail(id, Op::JoinRandom, ErrorCode::NoMatchFound, "No match found"));
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    EnterRoom(id, c, *candidates[pick(random)], false);
}

void ServerCore::EnterRoom(ConnId id, Connection& c, Room& room, bool created) {
    c.inLobby = false;
    c.room = &room;
    c.actorNumber = room.Join(id, c.userId, created);
    metrics.players++;
    lobbyDirty = true;
    engine::log::Info("{} joined room {} as actor {}", c.userId, room.Name(), c.actorNumber);
}

void ServerCore::OnLeaveRoom(ConnId id, Connection& c, const LeaveRoom& m, int64_t nowMs) {
    if (!RoomOf(id, c, Op::LeaveRoom)) return;
    LeaveCurrentRoom(c, m.becomeInactive, nowMs);
    transport.Send(id, Channel::Reliable, Encode(LeftRoom{}));
}

void ServerCore::LeaveCurrentRoom(Connection& c, bool inactive, int64_t nowMs) {
    if (!c.room) return;
    engine::log::Info("{} left room {}{}", c.userId, c.room->Name(), inactive ? " (inactive)" : "");
    c.room->Leave(c.actorNumber, inactive, nowMs);
    c.room = nullptr;
    c.actorNumber = 0;
    metrics.players--;
    lobbyDirty = true;
}

void ServerCore::OnSetRoomProps(ConnId id, Connection& c, const SetRoomProps& m) {
    if (!RequireMaster(id, c, Op::SetRoomProps)) return;
    if (!c.room->SetRoomProperties(m.properties))
        return void(Fail(id, Op::SetRoomProps, ErrorCode::InvalidRequest, "room properties too large"));
    lobbyDirty = true;
}

// A client sets only its own player properties.
void ServerCore::OnSetPlayerProps(ConnId id, Connection& c, const SetPlayerProps& m) {
    Room* room = RoomOf(id, c, Op::SetPlayerProps);
    if (!room) return;
    if (m.actorNumber != c.actorNumber)
        return void(Fail(id, Op::SetPlayerProps, ErrorCode::NotAllowed, "properties of another player"));
    if (!room->SetPlayerProperties(*room->FindPlayer(c.actorNumber), m.properties))
        Fail(id, Op::SetPlayerProps, ErrorCode::InvalidRequest, "player properties too large");
}

void ServerCore::OnCloseRoom(ConnId id, Connection& c) {
    if (!RequireMaster(id, c, Op::CloseRoom)) return;
    c.room->Close();
    lobbyDirty = true;
    engine::log::Info("room {} closed by {}", c.room->Name(), c.userId);
}

// Calls on the room (view id 0) are open to every player; calls on an object
// only to its owner. Either way the server names the sender.
void ServerCore::OnRpc(ConnId id, Connection& c, RpcCall&& m, int64_t nowMs) {
    Room* room = RoomOf(id, c, Op::Rpc);
    if (!room) return;
    if (m.viewId != 0) {
        const RoomObject* object = room->FindObject(m.viewId);
        if (!object) return void(Fail(id, Op::Rpc, ErrorCode::InvalidRequest, "no such object"));
        if (object->ownerActorNumber != c.actorNumber)
            return void(Fail(id, Op::Rpc, ErrorCode::NotAllowed, "remote call on another player's object"));
    }
    room->Broadcast(Encode(RpcEvent{c.actorNumber, m.viewId, std::move(m.method), std::move(m.args), nowMs}),
                    Channel::Reliable);
}

void ServerCore::OnInstantiate(ConnId id, Connection& c, Instantiate&& m, int64_t nowMs) {
    Room* room = RoomOf(id, c, Op::Instantiate);
    if (!room) return;
    if (m.model.empty()) return void(Fail(id, Op::Instantiate, ErrorCode::InvalidRequest, "no model name"));
    if (room->ObjectCountOf(c.actorNumber) >= config.maxObjectsPerPlayer)
        return void(Fail(id, Op::Instantiate, ErrorCode::NotAllowed, "too many objects"));
    room->Instantiate(c.actorNumber, std::move(m), nowMs);
}

void ServerCore::OnDestroy(ConnId id, Connection& c, const Destroy& m) {
    Room* room = RoomOf(id, c, Op::Destroy);
    if (!room) return;
    const RoomObject* object = room->FindObject(m.viewId);
    if (!object) return void(Fail(id, Op::Destroy, ErrorCode::InvalidRequest, "no such object"));
    if (object->ownerActorNumber != c.actorNumber)
        return void(Fail(id, Op::Destroy, ErrorCode::NotAllowed, "destroy of another player's object"));
    room->Destroy(m.viewId);
}

// Streams are dropped quietly (no answer: they are unreliable traffic) unless
// they come from the object's owner.
void ServerCore::OnStream(ConnId id, Connection& c, StreamOut&& m, int64_t nowMs) {
    const RoomObject* object = c.room ? c.room->FindObject(m.viewId) : nullptr;
    if (!object || object->ownerActorNumber != c.actorNumber) {
        metrics.totals.rejections++;
        return;
    }
    c.room->Broadcast(Encode(StreamIn{m.viewId, nowMs, std::move(m.values)}), Channel::Stream, id);
}

std::string ServerCore::NewRoomName() {
    for (;;) {
        std::string name = fmt::format("{:012x}", random() & 0xffffffffffffULL);
        if (!rooms.contains(name)) return name;
    }
}

void ServerCore::Tick(int64_t nowMs) {
    SweepRooms(nowMs);
    metrics.rooms = RoomCount();
    CloseSilentConnections(nowMs);
    if (lobbyDirty && nowMs - lastLobbyListMs >= kLobbyListIntervalMs) {
        SendLobbyLists();
        lastLobbyListMs = nowMs;
    }
    metrics.Roll(nowMs);
}

void ServerCore::SweepRooms(int64_t nowMs) {
    if (nowMs - lastRoomSweepMs < kRoomSweepIntervalMs) return;
    lastRoomSweepMs = nowMs;
    for (auto it = rooms.begin(); it != rooms.end();) {
        Room& room = *it->second;
        room.ExpireInactive(nowMs);
        const bool expired = room.EmptySinceMs() != 0 && nowMs - room.EmptySinceMs() >= config.emptyRoomTtlMs;
        if (!expired) {
            ++it;
            continue;
        }
        engine::log::Info("room {} removed (empty)", room.Name());
        it = rooms.erase(it);
        lobbyDirty = true;
    }
}

void ServerCore::CloseSilentConnections(int64_t nowMs) {
    if (nowMs - lastSilenceCheckMs < 1000) return;
    lastSilenceCheckMs = nowMs;
    for (auto& [id, c] : connections)
        if (!c.welcomed && nowMs - c.connectedAtMs > config.helloTimeoutMs) Refuse(id, c, "no hello");
}

void ServerCore::SendLobbyLists() {
    lobbyDirty = false;
    std::unordered_map<std::string, Bytes> listPerVersion;
    for (auto& [id, c] : connections) {
        if (!c.inLobby) continue;
        auto [entry, fresh] = listPerVersion.try_emplace(c.gameVersion);
        if (fresh) {
            RoomList list;
            for (const auto& [name, room] : rooms)
                if (room->GameVersion() == c.gameVersion && room->IsListed() && list.rooms.size() < kMaxListedRooms)
                    list.rooms.push_back(room->Info());
            entry->second = EncodeFitting(list);
        }
        transport.Send(id, Channel::Reliable, entry->second);
    }
}

}  // namespace server
