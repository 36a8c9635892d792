#include "server/MasterCore.h"

#include "platform/core/Log.h"
#include "server/Room.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {

using namespace engine::net;

namespace {

constexpr int64_t kLobbyListIntervalMs = 500;
// A player sent to a server counts towards its load this long, time enough
// for him to arrive and for the directory to say so.
constexpr int64_t kPendingMs = 1000;
// A room this master sent its creator to make counts as listed until the
// directory lists it, or for this long.
constexpr int64_t kAnnouncedMs = 3000;

std::string ServerKey(const std::string& id) { return "s:" + id; }
std::string RoomKey(const std::string& name) { return "r:" + name; }

}  // namespace

MasterCore::MasterCore(ServerConfig config_, Transport& transport_, Metrics& metrics_, Directory& directory_,
                       const TicketSigner& signer_)
    : config(std::move(config_)),
      transport(transport_),
      metrics(metrics_),
      directory(directory_),
      signer(signer_),
      gate(config, transport_, metrics_),
      random(std::random_device{}()) {}

void MasterCore::OnConnect(ConnId id, const std::string& address, int64_t nowMs) {
    if (gate.Open(id, address, nowMs)) inLobby[id] = false;
}

void MasterCore::OnDisconnect(ConnId id, int64_t nowMs) {
    inLobby.erase(id);
    gate.Close(id, nowMs);
}

void MasterCore::OnMessage(ConnId id, const uint8_t* data, size_t size, int64_t nowMs) {
    Client* c = gate.Find(id);
    if (!c) return;
    clockMs = nowMs;
    std::optional<Message> message = gate.Receive(id, *c, data, size, nowMs);
    if (message) Dispatch(id, *c, std::move(*message), nowMs);
}

// Rooms live on the game servers: whatever concerns one is refused here as
// it would be outside a room, and streams are dropped.
void MasterCore::Dispatch(ConnId id, Client& c, Message&& message, int64_t nowMs) {
    std::visit(Overloaded{
                   [&](Hello& m) { OnHello(id, c, m, nowMs); },
                   [&](TimeRequest& m) {
                       transport.Send(id, Channel::Reliable, Encode(TimeReply{m.clientTimeMs, nowMs}));
                   },
                   [&](JoinLobby&) { OnJoinLobby(id); },
                   [&](CreateRoom& m) { OnCreateRoom(id, c, std::move(m.options)); },
                   [&](JoinRoom& m) { OnJoinRoom(id, c, m.name); },
                   [&](JoinRandom& m) { OnJoinRandom(id, c, m); },
                   [&](LeaveRoom&) { gate.Fail(id, Op::LeaveRoom, ErrorCode::NotInRoom, "not in a room"); },
                   [&](SetRoomProps&) { gate.Fail(id, Op::SetRoomProps, ErrorCode::NotInRoom, "not in a room"); },
                   [&](SetPlayerProps&) { gate.Fail(id, Op::SetPlayerProps, ErrorCode::NotInRoom, "not in a room"); },
                   [&](CloseRoom&) { gate.Fail(id, Op::CloseRoom, ErrorCode::NotInRoom, "not in a room"); },
                   [&](RpcCall&) { gate.Fail(id, Op::Rpc, ErrorCode::NotInRoom, "not in a room"); },
                   [&](Instantiate&) { gate.Fail(id, Op::Instantiate, ErrorCode::NotInRoom, "not in a room"); },
                   [&](Destroy&) { gate.Fail(id, Op::Destroy, ErrorCode::NotInRoom, "not in a room"); },
                   [&](StreamOut&) { metrics.totals.rejections++; },
                   [&](auto&) { gate.Malformed(id, c, "not a message for a master"); },
               },
               message);
}

// User ids are random, so the masters of a cluster never hand out the same.
void MasterCore::OnHello(ConnId id, Client& c, const Hello& m, int64_t nowMs) {
    if (!gate.Greet(id, c, m)) return;
    c.userId = fmt::format("u{:012x}", random() & 0xffffffffffffULL);
    engine::log::Info("connected: {} ({}), game version {}", c.userId, c.address, c.gameVersion);
    transport.Send(id, Channel::Reliable, Encode(Welcome{c.userId, nowMs}));
}

void MasterCore::OnJoinLobby(ConnId id) {
    inLobby[id] = true;
    transport.Send(id, Channel::Reliable, Encode(LobbyJoined{}));
    lobbyDirty = true;
}

void MasterCore::OnCreateRoom(ConnId id, Client& c, RoomOptions options) {
    const std::string bad = CheckRoomOptions(options, config);
    if (!bad.empty()) return void(gate.Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, bad));
    const auto view = directory.View();
    const GameServerEntry* server = LeastLoaded(*view);
    if (!server) return void(gate.Fail(id, Op::CreateRoom, ErrorCode::ServerFull, "no game server has room"));
    const std::string name = NewRoomName(*view);
    if (name.empty()) return void(gate.Fail(id, Op::CreateRoom, ErrorCode::ServerFull, "no room name free"));
    if (!Room::OptionsFit(name, options))
        return void(gate.Fail(id, Op::CreateRoom, ErrorCode::InvalidRequest, "room properties too large"));
    Redirect(id, c, Op::CreateRoom, {server, name}, true);
    announced[name] = {server->id, Room(name, c.gameVersion, std::move(options), transport).Entry(), clockMs};
    lobbyDirty = true;
}

// A friend may join by name, or a second player meet the first by random
// join, in the moment after the room was made, before its game server has
// listed it: announced rooms count as listed.
template <class F>
void MasterCore::ForEachRoom(const DirectoryView& view, F&& visit) const {
    for (const auto& [serverId, server] : view.servers)
        for (const auto& [name, room] : server.rooms) visit(server, room);
    for (const auto& [name, a] : announced) {
        const auto server = view.servers.find(a.serverId);
        if (server != view.servers.end() && !server->second.rooms.contains(name)) visit(server->second, a.room);
    }
}

// By name on each server, then among the announced rooms: a join must not
// walk every room of the cluster.
std::pair<const GameServerEntry*, const DirectoryRoom*> MasterCore::FindRoom(const DirectoryView& view,
                                                                             const std::string& name,
                                                                             const std::string& gameVersion) const {
    for (const auto& [serverId, server] : view.servers)
        if (const auto it = server.rooms.find(name); it != server.rooms.end() && it->second.gameVersion == gameVersion)
            return {&server, &it->second};
    const auto a = announced.find(name);
    if (a == announced.end() || a->second.room.gameVersion != gameVersion) return {};
    const auto server = view.servers.find(a->second.serverId);
    if (server == view.servers.end()) return {};
    return {&server->second, &a->second.room};
}

void MasterCore::OnJoinRoom(ConnId id, Client& c, const std::string& name) {
    const auto view = directory.View();
    const auto [server, room] = FindRoom(*view, name, c.gameVersion);
    if (!room) return void(gate.Fail(id, Op::JoinRoom, ErrorCode::GameDoesNotExist, "room does not exist"));
    if (!room->isOpen) return void(gate.Fail(id, Op::JoinRoom, ErrorCode::GameClosed, "room closed"));
    if (room->playerCount + Pending(RoomKey(name), room->playerCount) >= room->maxPlayers)
        return void(gate.Fail(id, Op::JoinRoom, ErrorCode::GameFull, "room full"));
    Redirect(id, c, Op::JoinRoom, {server, name}, false);
}

// A random room among every listed, not full room of the same game version
// whose lobby-listed properties match, on any game server.
void MasterCore::OnJoinRandom(ConnId id, Client& c, const JoinRandom& m) {
    const auto view = directory.View();
    std::vector<Target> candidates;
    ForEachRoom(*view, [&](const GameServerEntry& server, const DirectoryRoom& room) {
        if (room.gameVersion != c.gameVersion || !room.IsListed()) return;
        if (room.playerCount + Pending(RoomKey(room.name), room.playerCount) >= room.maxPlayers) return;
        if (m.maxPlayers != 0 && room.maxPlayers != m.maxPlayers) return;
        if (room.Matches(m.expectedProperties)) candidates.push_back({&server, room.name});
    });
    if (candidates.empty()) return void(gate.Fail(id, Op::JoinRandom, ErrorCode::NoMatchFound, "No match found"));
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    Redirect(id, c, Op::JoinRandom, candidates[pick(random)], false);
}

void MasterCore::Redirect(ConnId id, Client& c, Op op, const Target& target, bool create) {
    const Ticket ticket{target.server->id, target.room, c.userId,
                        c.gameVersion,     create,      TicketSigner::UnixNowMs() + config.ticketTtlMs,
                        random()};
    const std::optional<std::string> token = signer.Sign(ticket);
    if (!token) return void(gate.Fail(id, op, ErrorCode::InvalidRequest, "bad game version"));
    const auto listed = target.server->rooms.find(target.room);
    NoteSent(ServerKey(target.server->id), target.server->players);
    NoteSent(RoomKey(target.room), listed == target.server->rooms.end() ? 0 : listed->second.playerCount);
    metrics.totals.redirects++;
    engine::log::Info("{} sent to room {} on {} ({}:{})", c.userId, target.room, target.server->id, target.server->host,
                      target.server->port);
    transport.Send(id, Channel::Reliable,
                   Encode(engine::net::Redirect{op, target.server->host, target.server->port, target.room, *token}));
}

// Players sent there who have arrived since the first of them was sent show
// in the directory's count; counting them again refused guests of a room
// with seats to spare as "room full" for up to a second after others had
// joined. Players who left meanwhile make this an estimate: the game server
// still refuses a join past the room's capacity.
int MasterCore::Pending(const std::string& key, int shownPlayers) const {
    const auto it = pending.find(key);
    if (it == pending.end()) return 0;
    const auto& times = it->second.atMs;
    const int sent =
        int(std::count_if(times.begin(), times.end(), [&](int64_t at) { return clockMs - at < kPendingMs; }));
    const int arrived = std::max(0, shownPlayers - it->second.shownPlayers);
    return std::max(0, sent - arrived);
}

void MasterCore::NoteSent(const std::string& key, int shownPlayers) {
    Sent& sent = pending[key];
    if (sent.atMs.empty()) sent.shownPlayers = shownPlayers;
    sent.atMs.push_back(clockMs);
}

// Load counts the players this master has sent lately, whom the directory
// may not show yet, so a burst of creations spreads over the servers instead
// of piling on one.
const GameServerEntry* MasterCore::LeastLoaded(const DirectoryView& view) const {
    const GameServerEntry* best = nullptr;
    double bestLoad = 0;
    for (const auto& [id, server] : view.servers) {
        const int sent = Pending(ServerKey(id), server.players);
        if (!server.HasRoomFor(sent + 1) || server.players + sent >= server.capacity) continue;
        const double load = double(server.players + sent) / server.capacity;
        if (!best || load < bestLoad) best = &server, bestLoad = load;
    }
    return best;
}

std::string MasterCore::NewRoomName(const DirectoryView& view) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = fmt::format("{:012x}", random() & 0xffffffffffffULL);
        const bool listed = std::any_of(view.servers.begin(), view.servers.end(),
                                        [&](const auto& s) { return s.second.rooms.contains(name); });
        if (listed) continue;
        const NameClaim claim = directory.ClaimRoomName(name, "");
        if (claim == NameClaim::Taken) continue;
        if (claim == NameClaim::Unavailable)
            engine::log::Warn("directory: room name {} used without a claim (directory unreachable)", name);
        return name;
    }
    return {};
}

void MasterCore::Tick(int64_t nowMs) {
    clockMs = nowMs;
    gate.Sweep(nowMs);
    for (auto& [key, sent] : pending) std::erase_if(sent.atMs, [&](int64_t at) { return nowMs - at >= kPendingMs; });
    std::erase_if(pending, [](const auto& entry) { return entry.second.atMs.empty(); });
    const auto view = directory.View();
    ForgetListedAnnouncements(*view, nowMs);
    if (view->version != seenVersion) {
        seenVersion = view->version;
        lobbyDirty = true;
    }
    if (lobbyDirty && nowMs - lastLobbyListMs >= kLobbyListIntervalMs) {
        SendLobbyLists(*view);
        lastLobbyListMs = nowMs;
    }
    metrics.Roll(nowMs);
}

// An announced room the directory lists is its game server's from then on;
// one it never lists (its creator did not arrive, or the server refused it)
// is forgotten after a while.
void MasterCore::ForgetListedAnnouncements(const DirectoryView& view, int64_t nowMs) {
    std::erase_if(announced, [&](const auto& entry) {
        const auto& [name, a] = entry;
        const auto server = view.servers.find(a.serverId);
        return nowMs - a.atMs >= kAnnouncedMs || server == view.servers.end() || server->second.rooms.contains(name);
    });
}

void MasterCore::SendLobbyLists(const DirectoryView& view) {
    lobbyDirty = false;
    gate.SendLobbyLists(
        [&](ConnId id) { return inLobby[id]; },
        [&](const std::string& version) {
            RoomList list;
            ForEachRoom(view, [&](const GameServerEntry&, const DirectoryRoom& room) {
                if (room.gameVersion == version && room.IsListed() && list.rooms.size() < kMaxListedRoomCount)
                    list.rooms.push_back(room.Info());
            });
            return list;
        });
}

}  // namespace server
