/*
 * Applies changes to one room and sends its players the messages that tell of them, mostly through
 * Broadcast, which reaches the active connections. Join must fit the whole room into one message,
 * so SetRoomProperties and SetPlayerProperties measure a change on a copy first and refuse it when
 * the room's or the seat's share would overflow. Leave marks a player inactive or removes him with
 * his objects, then ChooseMaster replaces him if he was master; ExpireInactive later removes those
 * who stayed away. Nothing here locks, so calls on one room must not overlap.
 */
#include "server/Room.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <limits>

namespace server {

using namespace engine::net;

namespace {

constexpr size_t kRoomShareBytes = kMaxMessageBytes / 4;
// The players list's own header and what the actor numbers may add.
constexpr size_t kSlackBytes = 16;

size_t SeatBytes(const PlayerInfo& info) { return Encode(PlayerJoined{info}).size(); }

}  // namespace

bool RoomPlayer::IsBot() const {
    const auto it = properties.find(kBotKey);
    return it != properties.end() && it->second.AsBool();
}

// The 0 is replaced before the range check, and in the caller's own options: with a server limit
// of 8, a request for 0 becomes 8 and passes, while 9 and -1 are refused.
std::string CheckRoomOptions(RoomOptions& o, const ServerConfig& config) {
    if (o.maxPlayers == 0) o.maxPlayers = config.maxPlayersPerRoom;
    if (o.maxPlayers < 0 || o.maxPlayers > config.maxPlayersPerRoom || o.playerTtlMs < 0 ||
        o.playerTtlMs > config.maxPlayerTtlMs)
        return "bad room options";
    return {};
}

// Cuts the caller's own list, and the rooms at the front survive longest: 200 become 100, then 50.
// A single oversized room ends as an empty list, since 1 / 2 is 0.
Bytes EncodeFitting(RoomList& list) {
    Bytes bytes = Encode(list);
    while (bytes.size() > kMaxMessageBytes) {
        list.rooms.resize(list.rooms.size() / 2);
        bytes = Encode(list);
    }
    return bytes;
}

// Encoded with the largest actor numbers and no players, so the answer holds for later joiners
// too, however high their numbers have grown.
bool Room::OptionsFit(const std::string& name, const RoomOptions& options) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    return Encode(JoinedRoom{name, true, kLargest, kLargest, options, {}}).size() <= kRoomShareBytes;
}

// Rounds down, so the seats together never exceed what is left. If kMaxMessageBytes were 16384,
// the room would keep 4096 and the slack 16, and each of 8 seats would get 12272 / 8 = 1534 bytes.
// The max keeps a capacity of 0 from dividing by zero.
size_t Room::SeatShareBytes(int32_t maxPlayers) {
    return (kMaxMessageBytes - kRoomShareBytes - kSlackBytes) / size_t(std::max(1, maxPlayers));
}

Room::Room(std::string name_, std::string gameVersion_, RoomOptions options_, Transport& transport_)
    : name(std::move(name_)),
      gameVersion(std::move(gameVersion_)),
      options(std::move(options_)),
      transport(transport_) {}

int Room::ActivePlayerCount() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [](const auto& p) { return p.IsActive(); }));
}

int Room::PersonCount() const {
    return static_cast<int>(std::count_if(players.begin(), players.end(), [](const auto& p) { return !p.IsBot(); }));
}

bool Room::MatchesLobbyProperties(const PropertyTable& expected) const {
    for (const auto& [key, value] : expected) {
        const bool listed =
            std::find(options.lobbyKeys.begin(), options.lobbyKeys.end(), key) != options.lobbyKeys.end();
        if (!listed) return false;
        const auto it = options.customProperties.find(key);
        if (it == options.customProperties.end() || !(it->second == value)) return false;
    }
    return true;
}

RoomInfo Room::Info() const {
    RoomInfo info{name, {}, PersonCount(), options.maxPlayers};
    for (const std::string& key : options.lobbyKeys) {
        const auto it = options.customProperties.find(key);
        if (it != options.customProperties.end()) info.lobbyProperties[key] = it->second;
    }
    // Written after the listed keys, so the real count replaces a custom property of the same
    // name. Bots have to be shown here because playerCount holds persons only.
    if (const int bots = BotCount()) info.lobbyProperties[kBotsKey] = Value(bots);
    if (const auto fill = options.customProperties.find(kBotFillKey); fill != options.customProperties.end())
        info.lobbyProperties[kBotFillKey] = fill->second;
    return info;
}

DirectoryRoom Room::Entry() const {
    const RoomInfo info = Info();
    return {
        name, gameVersion, options.isOpen, options.isVisible, info.playerCount, info.maxPlayers, info.lobbyProperties};
}

// The pointer goes into the players vector, so it is good only until a player is next added or
// removed.
RoomPlayer* Room::FindPlayer(int32_t actorNumber) {
    auto it = std::find_if(players.begin(), players.end(), [&](const auto& p) { return p.actorNumber == actorNumber; });
    return it == players.end() ? nullptr : &*it;
}

RoomObject* Room::FindObject(int32_t viewId) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.viewId == viewId; });
    return it == objects.end() ? nullptr : &*it;
}

int Room::ObjectCountOf(int32_t actorNumber) const {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [&](const auto& o) { return o.ownerActorNumber == actorNumber; }));
}

PlayerInfo Room::InfoOf(const RoomPlayer& player) const {
    return {player.actorNumber, options.publishUserId ? player.userId : std::string(), player.properties,
            !player.IsActive()};
}

// The shares make the check below hold; it stays as the last word, since a
// player counted in on a message he cannot read would be stuck in the room.
int32_t Room::Join(ConnId connection, const std::string& userId, bool created) {
    const int32_t actor = nextActorNumber;
    const int32_t master = masterActorNumber;
    // Listed before the message is built, so that the joiner finds himself in it, and as master if
    // no one else is active. A refused join takes both back, and the actor number is used up only
    // on success.
    players.push_back({actor, connection, userId, {}, 0});
    if (ActivePlayerCount() == 1) masterActorNumber = actor;
    const Bytes joined = Encode(JoinMessage(actor, created));
    if (joined.size() > kMaxMessageBytes) {
        players.pop_back();
        masterActorNumber = master;
        return 0;
    }
    nextActorNumber++;
    emptySinceMs = 0;
    transport.Send(connection, Channel::Reliable, joined);
    for (const RoomObject& o : objects) transport.Send(connection, Channel::Reliable, o.creation);
    Broadcast(Encode(PlayerJoined{InfoOf(players.back())}), Channel::Reliable, connection);
    MakeRoomForPersons();
    return actor;
}

// Nobody is removed here; an asked bot stays listed until it leaves. With capacity 4, three
// persons and one bot, a fourth person makes 5 staying; the bot is asked, staying drops to 4 and
// the loop ends. A later call no longer counts that bot, so no second one is asked for the same
// seat.
void Room::MakeRoomForPersons() {
    int staying = static_cast<int>(
        std::count_if(players.begin(), players.end(), [](const auto& p) { return !p.askedToMakeRoom; }));
    for (auto it = players.rbegin(); it != players.rend() && staying > options.maxPlayers; ++it) {
        if (!it->IsBot() || it->askedToMakeRoom || !it->IsActive()) continue;
        it->askedToMakeRoom = true;
        --staying;
        engine::log::Info("room {}: asked bot {} to make room for a person", name, it->actorNumber);
        transport.Send(it->connection, Channel::Reliable, Encode(RpcEvent{0, 0, kBotMakeRoom, {}, 0}));
    }
}

JoinedRoom Room::JoinMessage(int32_t joiner, bool created) const {
    JoinedRoom joined{name, created, joiner, masterActorNumber, options, {}};
    for (const RoomPlayer& p : players) joined.players.push_back(InfoOf(p));
    return joined;
}

void Room::Leave(int32_t actorNumber, bool inactive, int64_t nowMs) {
    RoomPlayer* player = FindPlayer(actorNumber);
    if (!player) return;
    const bool wasMaster = actorNumber == masterActorNumber;
    if (inactive && options.playerTtlMs > 0) {
        // Connection 0 is what makes him inactive, so the broadcast below already skips him. His
        // objects stay in the room.
        player->connection = 0;
        player->inactiveUntilMs = nowMs + options.playerTtlMs;
        Broadcast(Encode(PlayerLeft{actorNumber, true}), Channel::Reliable);
    } else {
        RemovePlayer(actorNumber, nowMs);
    }
    if (wasMaster) ChooseMaster();
}

void Room::RemovePlayer(int32_t actorNumber, int64_t nowMs) {
    // The ids are gathered first because Destroy erases from the vector being walked.
    std::vector<int32_t> owned;
    for (const RoomObject& o : objects)
        if (o.ownerActorNumber == actorNumber) owned.push_back(o.viewId);
    for (int32_t viewId : owned) Destroy(viewId);
    std::erase_if(players, [&](const auto& p) { return p.actorNumber == actorNumber; });
    Broadcast(Encode(PlayerLeft{actorNumber, false}), Channel::Reliable);
    // 0 means the room has players, so a room emptied at time 0 is stamped 1.
    if (players.empty()) emptySinceMs = std::max<int64_t>(nowMs, 1);
}

// A player who left at 1000 with a time-to-live of 5000 goes at the first call from 6000 on. No
// master is chosen here, as Leave already passed that on when he became inactive.
void Room::ExpireInactive(int64_t nowMs) {
    std::vector<int32_t> expired;
    for (const RoomPlayer& p : players)
        if (!p.IsActive() && p.inactiveUntilMs <= nowMs) expired.push_back(p.actorNumber);
    for (int32_t actor : expired) {
        engine::log::Info("room {}: inactive player {} expired", name, actor);
        RemovePlayer(actor, nowMs);
    }
}

// The master is the remaining active player with the lowest actor number.
// A person first: the master closes the room and is the one the bots wait for, and a bot never
// does either.
void Room::ChooseMaster() {
    auto it = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.IsActive() && !p.IsBot(); });
    if (it == players.end())
        it = std::find_if(players.begin(), players.end(), [](const auto& p) { return p.IsActive(); });
    const int32_t next = it == players.end() ? 0 : it->actorNumber;
    if (next == masterActorNumber) return;
    masterActorNumber = next;
    if (next == 0) return;
    engine::log::Info("room {}: master switched to {}", name, next);
    Broadcast(Encode(MasterChanged{next}), Channel::Reliable);
}

bool Room::SetRoomProperties(const PropertyTable& changed) {
    // The update is merged into a copy, so a refusal leaves the room as it was. The whole merged
    // result is measured, but only the changed keys are sent.
    RoomOptions next = options;
    MergeProperties(next.customProperties, changed);
    if (!OptionsFit(name, next)) return false;
    options = std::move(next);
    Broadcast(Encode(RoomPropsChanged{changed}), Channel::Reliable);
    return true;
}

bool Room::SetPlayerProperties(RoomPlayer& player, const PropertyTable& changed) {
    RoomPlayer next = player;
    MergeProperties(next.properties, changed);
    if (SeatBytes(InfoOf(next)) > SeatShareBytes(options.maxPlayers)) return false;
    player.properties = std::move(next.properties);
    Broadcast(Encode(PlayerPropsChanged{player.actorNumber, changed}), Channel::Reliable);
    return true;
}

void Room::Close() { options.isOpen = false; }

// The message is encoded once and kept, so a late joiner gets the same bytes, with the original
// creation time. View ids count up and are not reused after Destroy.
void Room::Instantiate(int32_t owner, engine::net::Instantiate request, int64_t nowMs) {
    Instantiated created{
        nextViewId++, owner, std::move(request.model), request.position, request.rotation, std::move(request.data),
        nowMs};
    objects.push_back({created.viewId, owner, Encode(created)});
    Broadcast(objects.back().creation, Channel::Reliable);
}

void Room::Destroy(int32_t viewId) {
    std::erase_if(objects, [&](const auto& o) { return o.viewId == viewId; });
    Broadcast(Encode(Destroyed{viewId}), Channel::Reliable);
}

// Called for every relayed message: the recipient list reuses one buffer.
void Room::Broadcast(const Bytes& bytes, Channel channel, ConnId except) {
    recipients.clear();
    for (const RoomPlayer& p : players)
        if (p.IsActive() && p.connection != except) recipients.push_back(p.connection);
    if (!recipients.empty()) transport.SendToMany(recipients, channel, bytes);
}

}  // namespace server
