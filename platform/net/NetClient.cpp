/*
 * Runs the client side of a room service: it connects to a master server, follows redirects to
 * game servers and keeps a local copy of the room, its players and its networked objects. Pump
 * drives everything by turning connection events into OnEvent, which decodes each message and
 * hands it to a Handle overload, and then sends time requests and object streams. Operations just
 * send a request; local state changes when the server's answer arrives, and the callback targets
 * are told afterwards. The flags onGameServer and welcomed, with the optional entry and refusal,
 * record where the client stands between servers, so their order of change matters.
 */
#include "platform/net/NetClient.h"

#include "platform/core/Log.h"
#include "platform/core/StableHash.h"

#include <algorithm>
#include <charconv>

namespace engine::net {

// Splits at the last colon and leaves settings untouched on failure. "host:5055" gives host and
// 5055; ":5055" (no host), "host:" (no digits), "host:80x" (trailing text) and "host:70000"
// (beyond 65535) are refused.
bool ParseServerAddress(std::string_view text, NetClientSettings& settings) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view digits = text.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535) return false;
    settings.host = std::string(text.substr(0, colon));
    settings.port = static_cast<uint16_t>(port);
    return true;
}

// Bypasses LoseConnection, so no OnDisconnected goes out to targets that may already be destroyed.
NetClient::~NetClient() { connection.Close(); }

NetClient& NetClient::Shared() {
    static NetClient client;
    return client;
}

// Milliseconds on the steady clock, so a change of the system's wall clock cannot move timers or
// round-trip measurements.
int64_t NetClient::LocalMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Stays 0 until a TimeReply has been accepted, even though Welcome has already set a rough offset.
int64_t NetClient::ServerTimeMs() const { return bestRoundTripMs < 0 ? 0 : LocalMs() + serverOffsetMs; }

// ---- connection ----------------------------------------------------------

bool NetClient::Connect() {
    Disconnect();
    // Reset here and not in OpenMaster, so OnConnected is raised once per Connect, not again at
    // each change of server.
    announcedConnected = false;
    mastersTried = 0;
    return OpenMaster(0);
}

// Wraps the index round the list, which holds at least the configured host: with 3 masters, index
// 3 is master 0 again. A pending refusal is deliberately left alone, because it has to survive
// until the new master's Welcome.
bool NetClient::OpenMaster(size_t index) {
    const auto list = Masters();
    masterIndex = index % list.size();
    const auto& [host, port] = list[masterIndex];
    onGameServer = false;
    welcomed = false;
    entry.reset();
    log::Info("net: connecting to {}:{} as {} {}", host, port, settings.appId, gameVersion);
    return connection.Open(host, port, settings.timeoutMs);
}

std::vector<std::pair<std::string, uint16_t>> NetClient::Masters() const {
    std::vector<std::pair<std::string, uint16_t>> list{{settings.host, settings.port}};
    for (const std::string& text : settings.masters) {
        NetClientSettings parsed;
        // Bad addresses take no place in the list, so masterIndex and mastersTried count usable
        // masters.
        if (ParseServerAddress(text, parsed))
            list.emplace_back(parsed.host, parsed.port);
        else
            log::Warn("net: ignored the master address \"{}\"", text);
    }
    return list;
}

void NetClient::Disconnect() {
    // Without an open connection nothing is announced, so repeated calls raise no extra
    // OnDisconnected.
    if (!connection.IsOpen()) return;
    connection.Close();
    LoseConnection();
}

// Notifies last: a target may call Connect from OnDisconnected, and resets made after that would
// wipe the new attempt's state.
void NetClient::LoseConnection() {
    ClearRoom();
    userId.clear();
    welcomed = false;
    onGameServer = false;
    entry.reset();
    refusal.reset();
    inLobby = false;
    bestRoundTripMs = -1;
    log::Info("net: disconnected");
    Notify([](INetCallbacks& t) { t.OnDisconnected("disconnected"); });
}

// The connection ended without this client closing it: a game server that
// did not let the client in sends it back to a master, one whose room it was
// in is gone with the room, and a lost master gives way to the next one.
void NetClient::OnConnectionLost() {
    welcomed = false;
    // An entry still set means JoinedRoom has not arrived, so the loss counts as a failure of the
    // operation that led here.
    if (onGameServer && entry)
        return BackToMaster(Refusal{entry->op, int32_t(ErrorCode::GameDoesNotExist), "game server unreachable"});
    if (onGameServer) return LoseConnection();
    inLobby = false;
    // With 3 masters the first two losses move on (1 < 3, 2 < 3) and the third gives up. Connect,
    // BackToMaster and a master's Welcome restart the count.
    if (++mastersTried < Masters().size() && OpenMaster(masterIndex + 1)) return;
    LoseConnection();
}

// The refusal is stored, not announced, because the game can act on it only once a master has
// welcomed the client again; Handle(Welcome) reports it. Without one, as after leaving a room,
// Welcome raises OnConnectedToMaster instead. If the master cannot be opened, LoseConnection drops
// the refusal and the game hears OnDisconnected.
void NetClient::BackToMaster(std::optional<Refusal> r) {
    connection.Close();
    refusal = std::move(r);
    mastersTried = 0;
    if (!OpenMaster(masterIndex)) LoseConnection();
}

void NetClient::Pump() {
    // Incoming events come first, so the sends below work with the state they leave, including a
    // connection lost in this very call.
    connection.Service(
        [this](NetConnection::EventType type, const uint8_t* data, size_t size) { OnEvent(type, data, size); });
    if (!IsConnectedAndReady()) return;
    const int64_t now = LocalMs();
    // Welcome sets nextTimeSyncMs to 0, which makes the first request due at once.
    if (now >= nextTimeSyncMs) {
        nextTimeSyncMs = now + settings.timeSyncIntervalMs;
        Send(TimeRequest{now});
    }
    SendStreams(now);
    connection.Flush();
}

void NetClient::SendStreams(int64_t nowMs) {
    if (!room || nowMs < nextStreamMs) return;
    nextStreamMs = NextStreamMs(nowMs);
    for (auto& [viewId, object] : objects) {
        StreamOut out{viewId, {}};
        // Streams are sent just for objects this client owns, and an object whose WriteStream
        // returns false sends nothing this round.
        if (object->IsMine() && object->WriteStream(out.values)) Send(out, Channel::Stream);
    }
}

// Places sends on a beat of the server's clock, shifted by a hash of the room name, so
// synchronised clients of one room with the same interval send at the same moments. Takes and
// returns local time.
int64_t NextStreamBeatMs(int64_t nowMs, int64_t serverOffsetMs, std::string_view roomName, int64_t intervalMs) {
    // Keeps the modulo below from dividing by zero: a send rate above 1000 Hz gives an interval of
    // 0.
    intervalMs = std::max<int64_t>(1, intervalMs);
    const int64_t offset = int64_t(StableHash(roomName) % uint64_t(intervalMs));
    // Waiting at least half an interval stops a small clock correction from causing two sends
    // close together.
    const int64_t earliest = nowMs + serverOffsetMs + intervalMs / 2;
    // The remainder is taken twice because % keeps the sign of a negative dividend. With now 1000,
    // server offset 500, interval 100 and hash offset 30, earliest is 1550; -1520 % 100 is -20,
    // which becomes 80, so the beat is 1630 on the server and 1130 locally.
    const int64_t beat = earliest + ((offset - earliest) % intervalMs + intervalMs) % intervalMs;
    return beat - serverOffsetMs;
}

// Until the clock is synchronised the interval runs from the last send.
int64_t NetClient::NextStreamMs(int64_t nowMs) const {
    // 20 Hz gives 50 ms; a rate of zero or less counts as 1 Hz.
    const int64_t interval = 1000 / std::max(1, settings.sendRateHz);
    if (bestRoundTripMs < 0) return nowMs + interval;
    // Dereferences room, so callers must check it first, as SendStreams does.
    return NextStreamBeatMs(nowMs, serverOffsetMs, room->name, interval);
}

// Targets are not owned and must be removed before they are destroyed. Adding one twice has no
// effect, so it hears each event once.
void NetClient::AddCallbackTarget(INetCallbacks* target) {
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
}

void NetClient::RemoveCallbackTarget(INetCallbacks* target) { std::erase(targets, target); }

// Targets may (un)register from inside a callback: call a snapshot, skipping
// any removed meanwhile.
template <class F>
void NetClient::Notify(F&& call) {
    // A target added during the loop is not in the snapshot and first hears the next event.
    const std::vector<INetCallbacks*> snapshot = targets;
    for (INetCallbacks* t : snapshot)
        if (std::find(targets.begin(), targets.end(), t) != targets.end()) call(*t);
}

void NetClient::OnEvent(NetConnection::EventType type, const uint8_t* data, size_t size) {
    switch (type) {
        case NetConnection::EventType::Connected:
            if (!announcedConnected) Notify([](INetCallbacks& t) { t.OnConnected(); });
            announcedConnected = true;
            Send(Hello{kProtocolVersion, settings.appId, gameVersion});
            // Follows Hello without waiting for Welcome. The userId given by the master is still
            // held here, since a redirect does not clear it.
            if (onGameServer && entry) Send(net::EnterRoom{entry->ticket, entry->roomName, userId, entry->options});
            // Sent at once, because Pump can return before its own Flush while the client is not
            // ready.
            connection.Flush();
            return;
        case NetConnection::EventType::Disconnected:
            return OnConnectionLost();
        case NetConnection::EventType::Received: {
            std::string error;
            std::optional<Message> message = Decode(data, size, &error);
            if (!message) {
                log::Warn("net: dropped a malformed server message: {}", error);
                return;
            }
            Handle(*message);
            return;
        }
    }
}

template <class T>
bool NetClient::Send(const T& message, Channel channel) {
    return connection.Send(channel, Encode(message));
}

// For messages whose type is known only at run time; these go on the reliable channel.
bool NetClient::SendRaw(const Message& message) { return connection.Send(Channel::Reliable, EncodeMessage(message)); }

// ---- operations ------------------------------------------------------------

bool NetClient::JoinLobby() { return IsConnectedAndReady() && !onGameServer && Send(net::JoinLobby{}); }

bool NetClient::CreateRoom(const RoomOptions& options) {
    if (!IsConnectedAndReady() || InRoom() || onGameServer) return false;
    // Kept because a Redirect does not carry the options: Handle(Redirect) copies them into the
    // entry for the game server.
    createOptions = options;
    return Send(net::CreateRoom{options});
}

// True means the request was handed to the connection, not that the room was joined; the outcome
// arrives through the callbacks.
bool NetClient::JoinRoom(const std::string& name) {
    return IsConnectedAndReady() && !InRoom() && Send(net::JoinRoom{name});
}

bool NetClient::JoinRandomRoom(const PropertyTable& expected, int32_t maxPlayers) {
    return IsConnectedAndReady() && !InRoom() && Send(JoinRandom{expected, maxPlayers});
}

// The room stays in place locally until LeftRoom arrives.
bool NetClient::LeaveRoom(bool becomeInactive) { return InRoom() && Send(net::LeaveRoom{becomeInactive}); }

// The local copy is not touched here; it changes when the server reports RoomPropsChanged.
bool NetClient::SetRoomProperties(const PropertyTable& properties) {
    return InRoom() && Send(SetRoomProps{properties});
}

bool NetClient::SetPlayerProperties(int32_t actorNumber, const PropertyTable& properties) {
    return InRoom() && Send(SetPlayerProps{actorNumber, properties});
}

bool NetClient::CloseRoom() { return InRoom() && Send(net::CloseRoom{}); }

// View id 0 addresses the room itself, which Handle(RpcEvent) looks up in roomRpcHandlers.
bool NetClient::RoomRpc(const std::string& method, ValueArray args) { return SendRpc(0, method, std::move(args)); }

bool NetClient::SendRpc(int32_t viewId, const std::string& method, ValueArray args) {
    return InRoom() && Send(RpcCall{viewId, method, std::move(args)});
}

bool NetClient::Instantiate(const std::string& model, Vec3 position, Quat rotation, ValueArray data) {
    return InRoom() && Send(net::Instantiate{model, position, rotation, std::move(data)});
}

bool NetClient::Destroy(int32_t viewId) { return InRoom() && Send(net::Destroy{viewId}); }

// The map keeps ownership, so the pointer must not be held beyond the object's removal.
NetObject* NetClient::FindObject(int32_t viewId) {
    const auto it = objects.find(viewId);
    return it == objects.end() ? nullptr : it->second.get();
}

void NetClient::RegisterModel(const std::string& name, ObjectHandler onCreated) {
    modelHandlers[name] = onCreated;
    // Objects that arrived before their model was registered were kept, and get their handler now.
    for (auto& [viewId, object] : objects)
        if (object->Model() == name) onCreated(*object);
}

// Points into the players vector: a join, a removal or leaving the room can invalidate it, hence
// the copies made before notifying.
const NetPlayer* NetClient::FindPlayer(int32_t actorNumber) const {
    if (!room) return nullptr;
    const auto it = std::find_if(room->players.begin(), room->players.end(),
                                 [&](const NetPlayer& p) { return p.actorNumber == actorNumber; });
    return it == room->players.end() ? nullptr : &*it;
}

NetPlayer* NetClient::FindPlayerMutable(int32_t actorNumber) { return const_cast<NetPlayer*>(FindPlayer(actorNumber)); }

// ---- incoming --------------------------------------------------------------

void NetClient::Handle(Message& message) {
    std::visit(Overloaded{
                   [this](Welcome& m) { Handle(m); },
                   [this](Rejected& m) { Handle(m); },
                   [this](Redirect& m) { Handle(m); },
                   [this](LobbyJoined&) {
                       inLobby = true;
                       Notify([](INetCallbacks& t) { t.OnJoinedLobby(); });
                   },
                   [this](net::RoomList& m) {
                       roomList = std::move(m.rooms);
                       Notify([this](INetCallbacks& t) { t.OnRoomListUpdate(roomList); });
                   },
                   [this](JoinedRoom& m) { Handle(m); },
                   [this](OpFailed& m) { Handle(m); },
                   [this](LeftRoom&) {
                       // Cleared before the callback, so inside OnLeftRoom there is no room and
                       // FindPlayer returns null.
                       ClearRoom();
                       Notify([](INetCallbacks& t) { t.OnLeftRoom(); });
                       // Back in the lobby's reach once a master welcomes the client.
                       if (onGameServer) return BackToMaster(std::nullopt);
                       // Still on a master, so no new Welcome will come to announce this.
                       Notify([](INetCallbacks& t) { t.OnConnectedToMaster(); });
                   },
                   [this](PlayerJoined& m) { Handle(m); },
                   [this](PlayerLeft& m) { Handle(m); },
                   [this](MasterChanged& m) { Handle(m); },
                   [this](RoomPropsChanged& m) {
                       if (!room) return;
                       MergeProperties(room->options.customProperties, m.changed);
                       Notify([&](INetCallbacks& t) { t.OnRoomPropertiesUpdate(m.changed); });
                   },
                   [this](PlayerPropsChanged& m) { Handle(m); },
                   [this](RpcEvent& m) { Handle(m); },
                   [this](Instantiated& m) { Handle(m); },
                   [this](Destroyed& m) { RemoveObject(m.viewId); },
                   [this](StreamIn& m) {
                       const NetObject* object = FindObject(m.viewId);
                       // Own objects are skipped, since this client is the source of their state;
                       // values for unknown ids are dropped silently.
                       if (object && !object->IsMine()) object->ReadStream(m.values, m.serverTimeMs);
                   },
                   [this](TimeReply& m) { Handle(m); },
                   [](auto&) { log::Warn("net: unexpected client-to-server message from the server"); },
               },
               message);
}

// A game server has a clock of its own: the client synchronises afresh with
// whichever server it is on.
void NetClient::Handle(Welcome& m) {
    welcomed = true;
    // A first estimate that ignores the travel time. The -1 below makes the first valid TimeReply
    // replace it, however slow its round trip.
    serverOffsetMs = m.serverTimeMs - LocalMs();
    bestRoundTripMs = -1;
    nextTimeSyncMs = 0;
    // On a game server the game is told nothing yet; JoinedRoom or OpFailed decides the outcome.
    if (onGameServer) return;
    mastersTried = 0;
    userId = m.userId;
    log::Info("net: connected to the room service as {}", userId);
    if (!refusal) return Notify([](INetCallbacks& t) { t.OnConnectedToMaster(); });
    // Copied and cleared before notifying, so it is reported once; it takes the place of
    // OnConnectedToMaster.
    const Refusal r = *refusal;
    refusal.reset();
    NotifyRefusal(r);
}

// The room is on a game server: the client goes there with the ticket and
// leaves the master.
void NetClient::Handle(Redirect& m) {
    if (onGameServer || room) return log::Warn("net: ignored a redirect to room {}", m.roomName);
    log::Info("net: room {} is on {}:{}", m.roomName, m.host, m.port);
    Entry next{m.op, m.roomName, m.ticket, m.op == Op::CreateRoom ? createOptions : RoomOptions{}};
    connection.Close();
    inLobby = false;
    // The range is checked before the cast, which would otherwise wrap 65537 to port 1.
    const bool opened = m.port > 0 && m.port <= 65535 && connection.Open(m.host, uint16_t(m.port), settings.timeoutMs);
    onGameServer = true;
    welcomed = false;
    entry = std::move(next);
    if (!opened) BackToMaster(Refusal{m.op, int32_t(ErrorCode::GameDoesNotExist), "game server unreachable"});
}

void NetClient::Handle(Rejected& m) {
    log::Error("net: refused by the server: {}", m.reason);
    // Answered like a failed entry: the reason waits in the refusal until a master welcomes the
    // client.
    if (onGameServer && entry) BackToMaster(Refusal{entry->op, int32_t(ErrorCode::NotAllowed), m.reason});
}

void NetClient::Handle(JoinedRoom& m) {
    // Marks the entry as complete: from here a lost game server means a lost room, not a failed
    // operation.
    entry.reset();
    room = NetRoom{m.name, std::move(m.options), m.masterActorNumber, {}};
    // Must be set before the loop, which compares each player with it to fill isLocal.
    localActor = m.localActorNumber;
    for (PlayerInfo& p : m.players)
        room->players.push_back(
            {p.actorNumber, p.userId, std::move(p.properties), p.isInactive, p.actorNumber == localActor});
    inLobby = false;
    // The creator hears OnCreatedRoom first and then OnJoinedRoom, both with the room already
    // filled in.
    if (m.created) Notify([](INetCallbacks& t) { t.OnCreatedRoom(); });
    Notify([](INetCallbacks& t) { t.OnJoinedRoom(); });
}

// A game server that turns the client away sends it back to a master, where
// the game hears of the failure of the operation it asked for.
void NetClient::Handle(OpFailed& m) {
    log::Warn("net: operation {} failed ({}): {}", static_cast<int>(m.op), m.code, m.message);
    const bool entering = onGameServer && entry && (m.op == Op::CreateRoom || m.op == Op::JoinRoom);
    // Reports entry->op rather than m.op, so a random join refused by the game server as JoinRoom
    // still reaches OnJoinRandomFailed.
    if (entering) return BackToMaster(Refusal{entry->op, m.code, m.message});
    NotifyRefusal({m.op, m.code, m.message});
}

void NetClient::NotifyRefusal(const Refusal& r) {
    switch (r.op) {
        case Op::CreateRoom:
            return Notify([&](INetCallbacks& t) { t.OnCreateRoomFailed(r.code, r.message); });
        case Op::JoinRoom:
            return Notify([&](INetCallbacks& t) { t.OnJoinRoomFailed(r.code, r.message); });
        case Op::JoinRandom:
            return Notify([&](INetCallbacks& t) { t.OnJoinRandomFailed(r.code, r.message); });
        default:
            return Notify([&](INetCallbacks& t) { t.OnOperationFailed(r.op, r.code, r.message); });
    }
}

void NetClient::Handle(PlayerJoined& m) {
    if (!room) return;
    const PlayerInfo& p = m.player;
    room->players.push_back({p.actorNumber, p.userId, p.properties, p.isInactive, false});
    // A callback may disconnect and clear the room, so targets get a copy instead of a reference
    // into the vector.
    const NetPlayer copy = room->players.back();
    Notify([&](INetCallbacks& t) { t.OnPlayerEnteredRoom(copy); });
}

void NetClient::Handle(PlayerLeft& m) {
    NetPlayer* player = FindPlayerMutable(m.actorNumber);
    if (!player) return;
    // Set before copying, so OnPlayerLeftRoom sees an inactive player in both cases. One who may
    // return stays in the list; the others are erased.
    player->isInactive = true;
    const NetPlayer copy = *player;
    if (!m.isInactive) std::erase_if(room->players, [&](const NetPlayer& p) { return p.actorNumber == m.actorNumber; });
    Notify([&](INetCallbacks& t) { t.OnPlayerLeftRoom(copy); });
}

void NetClient::Handle(MasterChanged& m) {
    if (!room) return;
    room->masterActorNumber = m.actorNumber;
    // A master not in the player list is recorded, but no callback is raised.
    if (const NetPlayer* master = FindPlayer(m.actorNumber)) {
        const NetPlayer copy = *master;
        Notify([&](INetCallbacks& t) { t.OnMasterClientSwitched(copy); });
    }
}

void NetClient::Handle(PlayerPropsChanged& m) {
    NetPlayer* player = FindPlayerMutable(m.actorNumber);
    if (!player) return;
    // Merged before notifying, so the copy holds the full new properties while m.changed holds
    // just the difference.
    MergeProperties(player->properties, m.changed);
    const NetPlayer copy = *player;
    Notify([&](INetCallbacks& t) { t.OnPlayerPropertiesUpdate(copy, m.changed); });
}

void NetClient::Handle(Instantiated& m) {
    if (!room) return;
    auto& slot = objects[m.viewId];
    // Stored before the handler runs, so the handler can already find the object by its id.
    slot = std::make_unique<NetObject>(*this, m);
    const auto handler = modelHandlers.find(m.model);
    if (handler == modelHandlers.end()) {
        // Kept: a handler registered later still gets it (RegisterModel).
        return log::Error("net: object {} of player {} has the unknown model \"{}\"", m.viewId, m.ownerActorNumber,
                          m.model);
    }
    handler->second(*slot);
}

void NetClient::Handle(RpcEvent& m) {
    if (m.viewId == 0) {
        const auto it = roomRpcHandlers.find(m.method);
        if (it == roomRpcHandlers.end()) return log::Warn("net: room remote call {} has no handler", m.method);
        return it->second(m.args, m.senderActorNumber);
    }
    const NetObject* object = FindObject(m.viewId);
    if (!object) return log::Warn("net: remote call {} on unknown object {}", m.method, m.viewId);
    object->ReceiveRpc(m.method, m.args, m.senderActorNumber);
}

// Keeps the sample with the shortest round trip: its half is the best guess
// of the one-way delay. The best is aged a little each time so that clock
// drift is eventually followed.
void NetClient::Handle(TimeReply& m) {
    const int64_t now = LocalMs();
    const int64_t roundTrip = now - m.clientTimeMs;
    // The steady clock never runs backwards, so a negative round trip means the echoed time is not
    // valid.
    if (roundTrip < 0) return;
    if (bestRoundTripMs >= 0 && roundTrip > bestRoundTripMs) {
        // With a best of 40 ms and steady samples of 60, twenty are passed over while the best
        // climbs to 60; the next is accepted.
        bestRoundTripMs++;
        return;
    }
    bestRoundTripMs = roundTrip;
    // Sent at 1000, answered with server time 5040 and received at 1080: the round trip is 80, so
    // the offset is 5040 + 40 - 1080 = 4000.
    serverOffsetMs = m.serverTimeMs + roundTrip / 2 - now;
}

void NetClient::RemoveObject(int32_t viewId) {
    const auto it = objects.find(viewId);
    if (it == objects.end()) return;
    // Taken out of the map before onDestroyed runs, so the hook gets a live object that FindObject
    // no longer returns, and it may change the map itself.
    std::unique_ptr<NetObject> object = std::move(it->second);
    objects.erase(it);
    if (onDestroyed) onDestroyed(*object);
}

void NetClient::ClearRoom() {
    while (!objects.empty()) RemoveObject(objects.rbegin()->first);
    // Reset after the objects are gone, so onDestroyed can still look at the room and its players.
    room.reset();
    localActor = 0;
}

}  // namespace engine::net
