/*
 * Runs the rooms of one server process. Each connection event passes the gate first; a decoded
 * message then goes through Dispatch to the handler for its type, which checks the sender's seat
 * and answers through the transport or with a failure. A seat points to a room owned by `rooms`,
 * so a room may be erased only when no seat refers to it. Handlers don't send lobby lists or
 * directory updates themselves: Changed marks what is stale, and Tick, which must be called
 * regularly, sweeps first and then sends both.
 */
#include "server/ServerCore.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {

using namespace engine::net;

namespace {

// Changes inside this interval are merged into one list: with the last list sent at 1000, changes
// at 1100 and 1300 both go out on the first tick at or after 1500.
constexpr int64_t kLobbyListIntervalMs = 500;
// Player and room time-to-lives are seconds long; sweeping every room each
// tick would cost more than the relay of a busy tick's messages.
constexpr int64_t kRoomSweepIntervalMs = 50;
// Counted in bytes, not characters: a name of 64 bytes passes, one of 65 is refused.
constexpr size_t kMaxRoomNameLength = 64;
}  // namespace

// The gate is built from the member `config`, not from the moved-out parameter `config_`. That
// works because `config` is declared before `gate` in the class, and members are initialised in
// the order of declaration; keep that order.
ServerCore::ServerCore(ServerConfig config_, Transport& transport_, Metrics& metrics_, const TicketCheck* tickets_,
                       Listing listing_)
    : config(std::move(config_)),
      transport(transport_),
      metrics(metrics_),
      gate(config, transport_, metrics_),
      tickets(tickets_),
      listing(std::move(listing_)),
      random(std::random_device{}()) {}

ServerCore::~ServerCore() {
    // Takes the entry out at once; otherwise it would stay listed until its time-to-live ran out
    // after the last heartbeat.
    if (listing.directory) listing.directory->Withdraw(listing.entry.id);
}

void ServerCore::OnConnect(ConnId id, const std::string& address, int64_t nowMs) {
    // Indexing the map creates a default seat: no room, not in the lobby. A connection the gate
    // turns away gets none, and OnMessage dispatches nothing without a seat.
    if (gate.Open(id, address, nowMs)) seats[id];
}

// Order matters here: leaving the room still needs the seat, and the log lines need the gate's
// client record, so the seat is erased after the leave and the gate closes the record last.
void ServerCore::OnDisconnect(ConnId id, int64_t nowMs) {
    Client* c = gate.Find(id);
    if (!c) return;
    if (c->welcomed) engine::log::Info("disconnected: {} ({})", c->userId, c->address);
    const auto seat = seats.find(id);
    // A lost connection leaves as inactive, so SweepRooms ends the player's stay through
    // ExpireInactive. A client that sends LeaveRoom chooses this flag itself.
    if (seat != seats.end()) LeaveCurrentRoom(*c, seat->second, true, nowMs);
    seats.erase(id);
    gate.Close(id, nowMs);
}

// The raw bytes are handed on as a span that copies nothing, so handlers may use them only until
// this call returns. When the gate yields no message, nothing is dispatched.
void ServerCore::OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) {
    Client* c = gate.Find(id);
    if (!c) return;
    std::optional<Message> message = gate.Receive(id, *c, data, size, nowMs);
    const auto seat = seats.find(id);
    if (message && seat != seats.end()) Dispatch(id, *c, seat->second, std::move(*message), {data, size}, nowMs);
}

void ServerCore::Dispatch(ConnId id, Client& c, Seat& s, Message&& message, std::span<const uint8_t> raw,
                          int64_t nowMs) {
    // A game server admits a connection only on its ticket.
    const bool admitted = !tickets || !c.userId.empty();
    // These three must work before a user id exists: the hello and the ticket lead to one, and the
    // clock exchange doesn't depend on it. Without tickets `admitted` is true from the start, so
    // the check refuses nothing.
    const bool mayPass = std::holds_alternative<Hello>(message) || std::holds_alternative<EnterRoom>(message) ||
                         std::holds_alternative<TimeRequest>(message);
    if (!admitted && !mayPass) return gate.Malformed(id, c, "message before its ticket");
    // The exact parameter types win over the generic lambda, which therefore gets only the types
    // not named above it. It passes on the whole variant rather than the unpacked value, because
    // DispatchLobby visits it again.
    std::visit(Overloaded{
                   [&](Hello& m) { OnHello(id, c, m, nowMs); },
                   [&](EnterRoom& m) { OnEnterRoom(id, c, s, std::move(m), nowMs); },
                   [&](TimeRequest& m) {
                       // The client's own time is echoed, so the client can work out the round
                       // trip without remembering its request: sent at 1000 and answered at 1080
                       // makes 80 ms.
                       transport.Send(id, Channel::Reliable, Encode(TimeReply{m.clientTimeMs, nowMs}));
                   },
                   [&](LeaveRoom& m) { OnLeaveRoom(id, c, s, m, nowMs); },
                   [&](SetRoomProps& m) { OnSetRoomProps(id, s, m); },
                   [&](SetPlayerProps& m) { OnSetPlayerProps(id, s, m); },
                   [&](CloseRoom&) { OnCloseRoom(id, c, s); },
                   [&](RpcCall& m) { OnRpc(id, s, std::move(m), nowMs); },
                   [&](Instantiate& m) { OnInstantiate(id, s, std::move(m), nowMs); },
                   [&](Destroy& m) { OnDestroy(id, s, m); },
                   [&](StreamOut& m) { OnStream(id, s, m, raw, nowMs); },
                   [&](auto&) { DispatchLobby(id, c, s, message, nowMs); },
               },
               message);
}

// Lobby and matchmaking, where this server does them itself.
void ServerCore::DispatchLobby(ConnId id, Client& c, Seat& s, Message& message, int64_t nowMs) {
    // With tickets, whatever reaches this point is malformed; the test only chooses the wording of
    // the reason.
    if (tickets) {
        const bool lobbyOp = std::holds_alternative<JoinLobby>(message) ||
                             std::holds_alternative<CreateRoom>(message) || std::holds_alternative<JoinRoom>(message) ||
                             std::holds_alternative<JoinRandom>(message);
        return gate.Malformed(id, c, lobbyOp ? "lobby operation on a game server" : "server-to-client message");
    }
    // A client's CreateRoom carries no name of its own: a fresh one is drawn here. Only a ticket
    // can bring a given name to OnCreateRoom.
    std::visit(Overloaded{
                   [&](JoinLobby&) { OnJoinLobby(id, s); },
                   [&](CreateRoom& m) { OnCreateRoom(id, c, s, std::move(m.options), NewRoomName(), nowMs); },
                   [&](JoinRoom& m) { OnJoinRoom(id, c, s, m.name); },
                   [&](JoinRandom& m) { OnJoinRandom(id, c, s, m); },
                   [&](auto&) { gate.Malformed(id, c, "server-to-client message"); },
               },
               message);
}

// On a game server the user id comes with the ticket, so the welcome waits for it.
void ServerCore::OnHello(ConnId id, Client& c, const Hello& m, int64_t nowMs) {
    if (!gate.Greet(id, c, m)) return;
    if (tickets) return;
    // Ids run u1, u2 and so on, unique within this process only; the count starts over with the
    // next one.
    c.userId = fmt::format("u{}", nextUserId++);
    engine::log::Info("connected: {} ({}), game version {}", c.userId, c.address, c.gameVersion);
    transport.Send(id, Channel::Reliable, Encode(Welcome{c.userId, nowMs}));
}

// The ticket must be genuine and unexpired, and be this server's, for this
// room, user and game version, and not used before.
void ServerCore::OnEnterRoom(ConnId id, Client& c, Seat& s, EnterRoom&& m, int64_t nowMs) {
    if (!tickets) return gate.Malformed(id, c, "a ticket on a server that takes none");
    TicketRefusal refusal = TicketRefusal::Forged;
    const std::optional<Ticket> t = tickets->Check(m.ticket, refusal);
    if (!t) return void(RefuseTicket(id, c, refusal));
    // These comparisons come before the nonce is recorded, so a ticket that fails one of them is
    // not used up.
    if (t->serverId != config.serverId) return void(RefuseTicket(id, c, TicketRefusal::OtherServer));
    if (t->room != m.roomName) return void(RefuseTicket(id, c, TicketRefusal::OtherRoom));
    // A connection that already has a user id may present further tickets, but only for that same
    // user.
    if (t->userId != m.userId || t->gameVersion != c.gameVersion || (!c.userId.empty() && c.userId != t->userId))
        return void(RefuseTicket(id, c, TicketRefusal::OtherUser));
    // try_emplace reports false when the nonce is already there, which makes check and record one
    // step. With a ticketTtlMs of 10000, a nonce used at 50000 is kept until 70000, longer than a
    // ticket with that lifetime stays valid. The nonce stays spent even if the create or join
    // below fails, so another try needs a new ticket.
    if (!usedTickets.try_emplace(t->nonce, nowMs + 2 * int64_t(config.ticketTtlMs)).second)
        return void(RefuseTicket(id, c, TicketRefusal::Replayed));
    // Only the first accepted ticket names the user and sends the welcome, which goes out ahead of
    // any answer about the room.
    if (c.userId.empty()) {
        c.userId = t->userId;
        engine::log::Info("connected: {} ({}) on its ticket for room {}", c.userId, c.address, t->room);
        transport.Send(id, Channel::Reliable, Encode(Welcome{c.userId, nowMs}));
    }
    if (t->create) return OnCreateRoom(id, c, s, std::move(m.options), t->room, nowMs);
    OnJoinRoom(id, c, s, t->room);
}

// The result is always false, and the callers here discard it; the refusal itself is counted and
// then carried out by the gate.
bool ServerCore::RefuseTicket(ConnId id, Client& c, TicketRefusal reason) {
    metrics.CountRefusedTicket(reason);
    gate.Refuse(id, c, fmt::format("ticket refused ({})", TicketRefusalName(reason)));
    return false;
}

void ServerCore::OnJoinLobby(ConnId id, Seat& s) {
    // A client seated in a room still gets the reply below, but isn't marked as in the lobby, so
    // it receives no lists.
    s.inLobby = s.room == nullptr;
    transport.Send(id, Channel::Reliable, Encode(LobbyJoined{}));
    // Makes the next due tick send a list even if no room has changed, so the newcomer doesn't
    // wait for a change.
    lobbyDirty = true;
}

// The failure has already been sent when this returns null, so callers just return.
Room* ServerCore::RoomOf(ConnId id, Seat& s, Op op) {
    if (!s.room) Fail(id, op, ErrorCode::NotInRoom, "not in a room");
    return s.room;
}

// After true, `s.room` is not null, and callers use it without another test.
bool ServerCore::RequireMaster(ConnId id, Seat& s, Op op) {
    if (!RoomOf(id, s, op)) return false;
    if (s.room->MasterActorNumber() != s.actorNumber)
        return Fail(id, op, ErrorCode::NotAllowed, "not the master client");
    return true;
}

// Everything is checked before the room is built, so a refused request leaves `rooms` and the
// metrics untouched. The options are moved into the room only after the last check has read them.
void ServerCore::OnCreateRoom(ConnId id, Client& c, Seat& s, RoomOptions&& o, std::string name, int64_t nowMs) {
    if (s.room) return void(Fail(id, Op::CreateRoom, ErrorCode::AlreadyInRoom, "already in a room"));
    if (static_cast<int>(rooms.size()) >= config.maxRooms)
        return void(Fail(id, Op::CreateRoom, ErrorCode::ServerFull, "server full"));
    const std::string bad = CheckRoomOptions(o, config);
    if (!bad.empty()) return void(Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, bad));
    // The name may come from a ticket, so it is checked here too, although NewRoomName already
    // avoids names in use.
    if (name.empty() || name.size() > kMaxRoomNameLength || rooms.contains(name))
        return void(Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, "room name taken"));
    if (!Room::OptionsFit(name, o))
        return void(Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, "room properties too large"));
    auto room = std::make_unique<Room>(name, c.gameVersion, std::move(o), transport);
    // The reference stays valid after the move into the map, since the room itself lives on the
    // heap and only its pointer moves.
    Room& ref = *room;
    rooms.emplace(std::move(name), std::move(room));
    metrics.rooms = RoomCount();
    engine::log::Info("room {} created by {} at {}", ref.Name(), c.userId, nowMs);
    PlaceInRoom(id, c, s, ref, true, Op::CreateRoom);
}

void ServerCore::OnJoinRoom(ConnId id, Client& c, Seat& s, const std::string& name) {
    if (s.room) return void(Fail(id, Op::JoinRoom, ErrorCode::AlreadyInRoom, "already in a room"));
    const auto it = rooms.find(name);
    // A room of another game version gets the same answer as a missing one.
    if (it == rooms.end() || it->second->GameVersion() != c.gameVersion)
        return void(Fail(id, Op::JoinRoom, ErrorCode::GameDoesNotExist, "room does not exist"));
    Room& room = *it->second;
    if (!room.Options().isOpen) return void(Fail(id, Op::JoinRoom, ErrorCode::GameClosed, "room closed"));
    if (room.IsFull()) return void(Fail(id, Op::JoinRoom, ErrorCode::GameFull, "room full"));
    PlaceInRoom(id, c, s, room, false, Op::JoinRoom);
}

// A random room among every listed, not full room of the same game version
// whose lobby-listed properties match, rather than the fullest.
void ServerCore::OnJoinRandom(ConnId id, Client& c, Seat& s, const JoinRandom& m) {
    if (s.room) return void(Fail(id, Op::JoinRandom, ErrorCode::AlreadyInRoom, "already in a room"));
    std::vector<Room*> candidates;
    for (auto& [name, room] : rooms) {
        if (room->GameVersion() != c.gameVersion || !room->IsListed() || room->IsFull()) continue;
        // 0 accepts any capacity; otherwise it must match exactly, so asking for 4 skips a room
        // for 8.
        if (m.maxPlayers != 0 && room->Options().maxPlayers != m.maxPlayers) continue;
        if (room->MatchesLobbyProperties(m.expectedProperties)) candidates.push_back(room.get());
    }
    if (candidates.empty()) return void(Fail(id, Op::JoinRandom, ErrorCode::NoMatchFound, "No match found"));
    // Both bounds are inclusive, hence the minus one. The empty case must have returned before, or
    // the unsigned subtraction would wrap.
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    PlaceInRoom(id, c, s, *candidates[pick(random)], false, Op::JoinRandom);
}

// The last step of create, join and random join, and the one place where a seat gets its room. It
// must stay paired with LeaveCurrentRoom, which undoes the seat and the player count.
void ServerCore::PlaceInRoom(ConnId id, Client& c, Seat& s, Room& room, bool created, Op op) {
    const int32_t actor = room.Join(id, c.userId, created);
    // Actor number 0 means the room did not take the player; the seat and the count are still
    // unchanged then.
    if (actor == 0) return void(Fail(id, op, ErrorCode::GameFull, "room too large to send"));
    s.inLobby = false;
    s.room = &room;
    s.actorNumber = actor;
    metrics.players++;
    Changed(room);
    engine::log::Info("{} joined room {} as actor {}", c.userId, room.Name(), actor);
}

void ServerCore::OnLeaveRoom(ConnId id, Client& c, Seat& s, const LeaveRoom& m, int64_t nowMs) {
    if (!RoomOf(id, s, Op::LeaveRoom)) return;
    LeaveCurrentRoom(c, s, m.becomeInactive, nowMs);
    transport.Send(id, Channel::Reliable, Encode(LeftRoom{}));
}

// Does nothing without a room, so OnDisconnect can call it for any seat. The room must be told and
// marked as changed before the seat's pointer is cleared.
void ServerCore::LeaveCurrentRoom(Client& c, Seat& s, bool inactive, int64_t nowMs) {
    if (!s.room) return;
    engine::log::Info("{} left room {}{}", c.userId, s.room->Name(), inactive ? " (inactive)" : "");
    s.room->Leave(s.actorNumber, inactive, nowMs);
    Changed(*s.room);
    s.room = nullptr;
    s.actorNumber = 0;
    metrics.players--;
}

void ServerCore::OnSetRoomProps(ConnId id, Seat& s, const SetRoomProps& m) {
    if (!RequireMaster(id, s, Op::SetRoomProps)) return;
    if (!s.room->SetRoomProperties(m.properties))
        return void(Fail(id, Op::SetRoomProps, ErrorCode::InvalidRequest, "room properties too large"));
    Changed(*s.room);
}

// A client sets only its own player properties.
void ServerCore::OnSetPlayerProps(ConnId id, Seat& s, const SetPlayerProps& m) {
    Room* room = RoomOf(id, s, Op::SetPlayerProps);
    if (!room) return;
    if (m.actorNumber != s.actorNumber)
        return void(Fail(id, Op::SetPlayerProps, ErrorCode::NotAllowed, "properties of another player"));
    // Taken before the update to be compared after it: other property changes don't make the lobby
    // lists stale, so they cause no resend.
    const int bots = room->BotCount();
    // The player is dereferenced unchecked: this relies on a seat's actor number belonging to a
    // player in its room for as long as the seat points there.
    if (!room->SetPlayerProperties(*room->FindPlayer(s.actorNumber), m.properties))
        return void(Fail(id, Op::SetPlayerProps, ErrorCode::InvalidRequest, "player properties too large"));
    if (room->BotCount() != bots) Changed(*room);  // the lobby lists a room's persons and bots apart
}

void ServerCore::OnCloseRoom(ConnId id, Client& c, Seat& s) {
    if (!RequireMaster(id, s, Op::CloseRoom)) return;
    s.room->Close();
    Changed(*s.room);
    engine::log::Info("room {} closed by {}", s.room->Name(), c.userId);
}

// Calls on the room (view id 0) are open to every player; calls on an object
// only to its owner. Either way the server names the sender.
void ServerCore::OnRpc(ConnId id, Seat& s, RpcCall&& m, int64_t nowMs) {
    Room* room = RoomOf(id, s, Op::Rpc);
    if (!room) return;
    if (m.viewId != 0) {
        // Existence is tested before ownership, so a call on an object already destroyed gets
        // InvalidRequest, not NotAllowed.
        const RoomObject* object = room->FindObject(m.viewId);
        if (!object) return void(Fail(id, Op::Rpc, ErrorCode::InvalidRequest, "no such object"));
        if (object->ownerActorNumber != s.actorNumber)
            return void(Fail(id, Op::Rpc, ErrorCode::NotAllowed, "remote call on another player's object"));
    }
    room->Broadcast(Encode(RpcEvent{s.actorNumber, m.viewId, std::move(m.method), std::move(m.args), nowMs}),
                    Channel::Reliable);
}

void ServerCore::OnInstantiate(ConnId id, Seat& s, Instantiate&& m, int64_t nowMs) {
    Room* room = RoomOf(id, s, Op::Instantiate);
    if (!room) return;
    if (m.model.empty()) return void(Fail(id, Op::Instantiate, ErrorCode::InvalidRequest, "no model name"));
    // The count is taken before the new object is added: with a limit of 32, the 32nd is accepted
    // and the 33rd refused.
    if (room->ObjectCountOf(s.actorNumber) >= config.maxObjectsPerPlayer)
        return void(Fail(id, Op::Instantiate, ErrorCode::NotAllowed, "too many objects"));
    room->Instantiate(s.actorNumber, std::move(m), nowMs);
}

void ServerCore::OnDestroy(ConnId id, Seat& s, const Destroy& m) {
    Room* room = RoomOf(id, s, Op::Destroy);
    if (!room) return;
    // The pointer serves only for the checks; don't use it once the room has destroyed the object.
    const RoomObject* object = room->FindObject(m.viewId);
    if (!object) return void(Fail(id, Op::Destroy, ErrorCode::InvalidRequest, "no such object"));
    if (object->ownerActorNumber != s.actorNumber)
        return void(Fail(id, Op::Destroy, ErrorCode::NotAllowed, "destroy of another player's object"));
    room->Destroy(m.viewId);
}

// Streams are dropped quietly (no answer: they are unreliable traffic) unless
// they come from the object's owner. They are most of the traffic, so their
// values, checked by the decoder, are relayed as they came rather than
// encoded again.
void ServerCore::OnStream(ConnId id, Seat& s, const StreamOut& m, std::span<const uint8_t> raw, int64_t nowMs) {
    // No room, no such object and another player's object all end the same way: one rejection
    // counted.
    const RoomObject* object = s.room ? s.room->FindObject(m.viewId) : nullptr;
    if (!object || object->ownerActorNumber != s.actorNumber) {
        metrics.totals.rejections++;
        return;
    }
    // An empty result means the raw bytes could not be reused; the decoded values are then encoded
    // in full. Either way the message is built once for the whole room.
    Bytes relayed = EncodeStreamRelay(raw.data(), raw.size(), m.viewId, nowMs);
    if (relayed.empty()) relayed = Encode(StreamIn{m.viewId, nowMs, m.values});
    s.room->Broadcast(relayed, Channel::Stream, id);
}

// Keeps 48 random bits and writes them as 12 hex digits padded with zeros, so 255 becomes
// 0000000000ff. A name in use is drawn again; uniqueness holds only among the rooms of this
// process.
std::string ServerCore::NewRoomName() {
    for (;;) {
        std::string name = fmt::format("{:012x}", random() & 0xffffffffffffULL);
        if (!rooms.contains(name)) return name;
    }
}

// Call this after any change that the lobby or directory shows. The set merges repeated changes to
// a room into one entry. Without a directory no name is stored, since Publish returns early and
// would not clear the set.
void ServerCore::Changed(const Room& room) {
    lobbyDirty = true;
    if (listing.directory) changedRooms.insert(room.Name());
}

// The sweep comes first so that the room count, the lobby lists and the directory update of this
// same tick already reflect the removed rooms.
void ServerCore::Tick(int64_t nowMs) {
    SweepRooms(nowMs);
    metrics.rooms = RoomCount();
    gate.Sweep(nowMs);
    // The flag stays set while the interval runs, so a change that comes too early is delayed, not
    // lost.
    if (lobbyDirty && nowMs - lastLobbyListMs >= kLobbyListIntervalMs) {
        SendLobbyLists();
        lastLobbyListMs = nowMs;
    }
    Publish(nowMs);
    metrics.Roll(nowMs);
}

void ServerCore::SweepRooms(int64_t nowMs) {
    // The last sweep time starts far in the past, so the first tick sweeps even when the server
    // time starts at 0.
    if (nowMs - lastRoomSweepMs < kRoomSweepIntervalMs) return;
    lastRoomSweepMs = nowMs;
    std::erase_if(usedTickets, [&](const auto& used) { return used.second <= nowMs; });
    for (auto it = rooms.begin(); it != rooms.end();) {
        Room& room = *it->second;
        // Comparing the count before and after tells whether anyone expired; an unchanged room
        // isn't published again.
        const int before = room.PlayerCount();
        room.ExpireInactive(nowMs);
        if (room.PlayerCount() != before) Changed(room);
        // An EmptySinceMs of 0 means that no empty period is running. With a time-to-live of 2000,
        // a room empty since 10000 goes in the first sweep at or after 12000.
        const bool expired = room.EmptySinceMs() != 0 && nowMs - room.EmptySinceMs() >= config.emptyRoomTtlMs;
        if (!expired) {
            ++it;
            continue;
        }
        engine::log::Info("room {} removed (empty)", room.Name());
        if (listing.directory) removedRooms.insert(room.Name());
        // Needed because Publish looks up each changed name with at(), which throws for a room
        // that is gone. `room` refers into the entry erased below, so its name is used before
        // that.
        changedRooms.erase(room.Name());
        it = rooms.erase(it);
        lobbyDirty = true;
    }
}

// Changes go out at once, and at least every heartbeat, which keeps the
// entry alive.
void ServerCore::Publish(int64_t nowMs) {
    if (!listing.directory) return;
    // Any publish restarts this wait: with a heartbeat of 1000, an update sent at 5000 for a
    // change moves the next plain heartbeat to 6000.
    const bool heartbeat = nowMs - lastPublishMs >= config.heartbeatMs;
    if (!heartbeat && changedRooms.empty() && removedRooms.empty()) return;
    lastPublishMs = nowMs;
    DirectoryUpdate update;
    update.server = listing.entry;
    update.server.players = metrics.players;
    update.server.maxRooms = config.maxRooms;
    // Entries are built now, not when the change happened, so each carries the room's current
    // state. Removed names go out in the same tick as their sweep, so a name can't be taken again
    // before its removal is published.
    for (const std::string& name : changedRooms) update.changed.push_back(rooms.at(name)->Entry());
    update.removed.assign(removedRooms.begin(), removedRooms.end());
    changedRooms.clear();
    removedRooms.clear();
    listing.directory->Publish(std::move(update));
}

// The gate gets two callbacks: one tells whether a connection is in the lobby, the other builds
// the list for a game version.
void ServerCore::SendLobbyLists() {
    lobbyDirty = false;
    gate.SendLobbyLists(
        [&](ConnId id) {
            const auto seat = seats.find(id);
            return seat != seats.end() && seat->second.inLobby;
        },
        [&](const std::string& version) {
            RoomList list;
            // The list stops growing at kMaxListedRoomCount. Which rooms make it then depends on
            // the hash map's order, which isn't sorted by age, name or fill.
            for (const auto& [name, room] : rooms)
                if (room->GameVersion() == version && room->IsListed() && list.rooms.size() < kMaxListedRoomCount)
                    list.rooms.push_back(room->Info());
            return list;
        });
}

}  // namespace server
