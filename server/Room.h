#pragma once
// One room of the service: its options and properties, its players in join
// order, its master client and the networked objects whose creations are
// cached for players who join later. The room checks nothing about who may do
// what (ServerCore does); it keeps its own state consistent and tells its
// players about every change through the Transport.

#include "platform/net/protocol/BotKeys.h"
#include "platform/net/protocol/Messages.h"
#include "server/Directory.h"
#include "server/ServerConfig.h"
#include "server/Transport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct RoomPlayer {
    int32_t actorNumber = 0;
    ConnId connection = 0;  ///< 0 while inactive
    std::string userId;
    engine::net::PropertyTable properties;
    int64_t inactiveUntilMs = 0;   ///< server ms; meaningful while connection == 0
    bool askedToMakeRoom = false;  ///< a bot the room has asked to leave for a person
    bool IsActive() const { return connection != 0; }
    /// Marked a bot by its own player property kBotKey = true.
    bool IsBot() const;
};

struct RoomObject {
    int32_t viewId = 0;
    int32_t ownerActorNumber = 0;
    engine::net::Bytes creation;  ///< the encoded Instantiated message, replayed to late joiners
};

/// Checks room options a client asks for, filling in the server's capacity
/// for 0; the reason they are refused, or "" when they are fine.
std::string CheckRoomOptions(engine::net::RoomOptions& options, const ServerConfig& config);

/// Rooms a lobby list shows at most.
inline constexpr size_t kMaxListedRoomCount = 200;

/// A lobby list encoded to fit what clients accept: rooms' lobby-listed
/// values are their creators' choice, so it is cut (to its first half, again
/// and again) until it does.
engine::net::Bytes EncodeFitting(engine::net::RoomList& list);

// A joiner receives the whole room in one JoinedRoom, which clients refuse
// above kMaxMessageBytes. The room's options and properties have a quarter of
// that, and every seat of its capacity an equal part of the rest, so a room
// stays joinable up to its capacity whatever is set in it, and no player can
// spend another's part. A bot's seat is free for a person (BotKeys.h): the room
// holds one player more than its capacity until the bot it asked has left.
class Room {
public:
    /// Whether a room named `name` with `options` fits its share of the join message.
    static bool OptionsFit(const std::string& name, const engine::net::RoomOptions& options);
    /// The bytes each seat of a room of `maxPlayers` may fill in the join message.
    static size_t SeatShareBytes(int32_t maxPlayers);

    Room(std::string name, std::string gameVersion, engine::net::RoomOptions options, Transport& transport);

    const std::string& Name() const { return name; }
    const std::string& GameVersion() const { return gameVersion; }
    const engine::net::RoomOptions& Options() const { return options; }
    int32_t MasterActorNumber() const { return masterActorNumber; }
    const std::vector<RoomPlayer>& Players() const { return players; }
    int PlayerCount() const { return static_cast<int>(players.size()); }
    int ActivePlayerCount() const;
    /// Players that are not bots: the ones a seat is taken by.
    int PersonCount() const;
    int BotCount() const { return PlayerCount() - PersonCount(); }
    /// No seat left for a person (bots' seats are free for one).
    bool IsFull() const { return PersonCount() >= options.maxPlayers; }
    /// Open and visible, so the lobby lists it and random joins may pick it.
    bool IsListed() const { return options.isOpen && options.isVisible; }
    /// Whether every expected key is lobby-listed here with an equal value.
    bool MatchesLobbyProperties(const engine::net::PropertyTable& expected) const;
    engine::net::RoomInfo Info() const;
    DirectoryRoom Entry() const;

    RoomPlayer* FindPlayer(int32_t actorNumber);
    RoomObject* FindObject(int32_t viewId);
    int ObjectCountOf(int32_t actorNumber) const;

    /// Adds an active player and sends him the room, then the cached objects;
    /// the others hear of him afterwards. Returns his actor number, or 0
    /// (nothing changed) when the room could not be sent to him in one message.
    int32_t Join(ConnId connection, const std::string& userId, bool created);
    /// Removes the player (and his objects) or, when `inactive` and the room
    /// keeps players, keeps him listed until `nowMs` + the player time-to-live.
    void Leave(int32_t actorNumber, bool inactive, int64_t nowMs);
    /// Removes inactive players whose time-to-live has ended.
    void ExpireInactive(int64_t nowMs);

    /// Apply and announce a property update; false (nothing changed) if the
    /// room's, or the player's, share of the join message would not hold it.
    bool SetRoomProperties(const engine::net::PropertyTable& changed);
    bool SetPlayerProperties(RoomPlayer& player, const engine::net::PropertyTable& changed);
    void Close();
    /// Creates an object owned by `owner`, cached, announced to every player.
    void Instantiate(int32_t owner, engine::net::Instantiate request, int64_t nowMs);
    void Destroy(int32_t viewId);

    /// Sends to every active player's connection, except `except` (0: none).
    void Broadcast(const engine::net::Bytes& bytes, engine::net::Channel channel, ConnId except = 0);

    /// Server ms since when the room has had no players at all; 0 while it has some.
    int64_t EmptySinceMs() const { return emptySinceMs; }

private:
    engine::net::PlayerInfo InfoOf(const RoomPlayer& player) const;
    /// The JoinedRoom a player joining now receives; `joiner` is 0 while he is not yet listed.
    engine::net::JoinedRoom JoinMessage(int32_t joiner, bool created) const;
    void RemovePlayer(int32_t actorNumber, int64_t nowMs);
    /// The first active person in joining order, else the first active bot.
    void ChooseMaster();
    /// Asks bots, the last joined first, to leave until the room holds no more than its capacity
    /// (counting those already asked as gone).
    void MakeRoomForPersons();

    std::string name;
    std::string gameVersion;
    engine::net::RoomOptions options;
    Transport& transport;
    std::vector<RoomPlayer> players;  // join order = actor number order
    std::vector<RoomObject> objects;  // creation order
    int32_t nextActorNumber = 1;
    int32_t nextViewId = 1;
    int32_t masterActorNumber = 0;
    int64_t emptySinceMs = 0;
    std::vector<ConnId> recipients;  // Broadcast's scratch list
};

}  // namespace server
