#pragma once
// The room-service client the game uses: connect with an application id and
// a game version, enter the lobby, create / join / random-join rooms, room and
// player properties, remote calls, networked objects with state streams, and
// the server clock. Operations only queue a request; their results arrive as
// INetCallbacks calls from Pump(), which the game runs once per frame on the
// main thread. Not thread-safe: one thread owns a client.
//
// The client speaks to a master (lobby, matchmaking) and, inside a room, to
// the game server that holds it: a master answers a create or join with a
// redirect and a ticket, and the client follows it by itself (connects
// there, presents the ticket, drops the master), then goes back to a master
// when it leaves the room or the game server turns it away, so the game sees
// the same callbacks whichever server does what. A master that is lost is
// replaced by the next one of the settings' list.
//
// Shared() is the process-wide client the game's scenes share (the connection
// outlives the windows and scenes that use it); tests make their own.

#include "platform/net/NetCallbacks.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetObject.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

struct NetClientSettings {
    std::string host = "127.0.0.1";
    uint16_t port = 7777;
    std::string appId = "baton";
    /// State stream messages per second of each owned object.
    int sendRateHz = 10;
    /// How often the server clock is re-synchronised, ms.
    int timeSyncIntervalMs = 1000;
    /// Connection attempts and silent servers give up after this long, ms.
    uint32_t timeoutMs = 10000;
    /// Further masters ("HOST:PORT"), tried in turn after host:port when the
    /// one in use cannot be reached or is lost.
    std::vector<std::string> masters;
};

/// Reads "HOST:PORT" (as given by --server) into `settings`; false, leaving
/// them unchanged, when the text is not a host and a port from 1 to 65535.
bool ParseServerAddress(std::string_view text, NetClientSettings& settings);

/// When a client whose server clock runs `serverOffsetMs` ahead of its local
/// one sends its next stream message, on local time: the first instant at
/// least half an interval after `nowMs` on the room's beat. Every client of a
/// room sends on the same instants of the server clock (each room at its own
/// offset, from its name), so the server relays one beat of a room to each
/// player in a single datagram, and the rooms' beats spread evenly over the
/// interval. The half-interval margin keeps a clock correction from sending
/// twice in a row.
int64_t NextStreamBeatMs(int64_t nowMs, int64_t serverOffsetMs, std::string_view roomName, int64_t intervalMs);

class NetClient {
public:
    using ObjectHandler = std::function<void(NetObject& object)>;
    using RoomRpcHandler = std::function<void(const ValueArray& args, int32_t senderActorNumber)>;

    NetClient() = default;
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    static NetClient& Shared();

    // ---- connection ---------------------------------------------------
    void SetSettings(NetClientSettings s) { settings = std::move(s); }
    const NetClientSettings& Settings() const { return settings; }
    void SetGameVersion(std::string version) { gameVersion = std::move(version); }
    const std::string& GameVersion() const { return gameVersion; }
    /// Starts connecting with the settings and game version; false if it cannot even start.
    bool Connect();
    /// Leaves at once; OnDisconnected follows (from this call).
    void Disconnect();
    /// Sends what is due and delivers what has arrived, as callbacks.
    void Pump();

    /// The connection's socket, for a caller that sleeps until traffic arrives; -1 when closed.
    int SocketHandle() const { return connection.SocketHandle(); }

    void AddCallbackTarget(INetCallbacks* target);
    void RemoveCallbackTarget(INetCallbacks* target);

    // ---- state ---------------------------------------------------------
    bool IsConnected() const { return connection.IsOpen(); }
    /// Connected and accepted by the server, so operations may be sent.
    bool IsConnectedAndReady() const { return connection.IsConnected() && welcomed && !userId.empty(); }
    bool InLobby() const { return inLobby; }
    bool InRoom() const { return room.has_value(); }
    bool IsMasterClient() const { return room && room->masterActorNumber == localActor; }
    const NetRoom* CurrentRoom() const { return room ? &*room : nullptr; }
    /// The local player in the current room, nullptr outside one.
    const NetPlayer* LocalPlayer() const { return FindPlayer(localActor); }
    const NetPlayer* FindPlayer(int32_t actorNumber) const;
    int32_t LocalActorNumber() const { return localActor; }
    /// The id the server gave this connection ("" before it accepted it).
    const std::string& UserId() const { return userId; }
    const std::vector<RoomInfo>& RoomList() const { return roomList; }

    // ---- operations (false when not ready to send) --------------------
    bool JoinLobby();
    bool CreateRoom(const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom(const PropertyTable& expected, int32_t maxPlayers);
    bool LeaveRoom(bool becomeInactive);
    bool SetRoomProperties(const PropertyTable& properties);
    /// The server accepts this only for the local player's own actor number.
    bool SetPlayerProperties(int32_t actorNumber, const PropertyTable& properties);
    bool CloseRoom();

    // ---- remote calls and networked objects ----------------------------
    /// A remote call on the room itself (not on an object), for every player.
    bool RoomRpc(const std::string& method, ValueArray args = {});
    void OnRoomRpc(const std::string& method, RoomRpcHandler handler) { roomRpcHandlers[method] = std::move(handler); }
    bool Instantiate(const std::string& model, Vec3 position, Quat rotation, ValueArray data = {});
    /// Destroys an object the local player owns.
    bool Destroy(int32_t viewId);
    NetObject* FindObject(int32_t viewId);
    /// Objects created by model `name` are handed to `onCreated` (at once for
    /// ones that already exist), so the game can build what they stand for.
    void RegisterModel(const std::string& name, ObjectHandler onCreated);
    void SetObjectDestroyedHandler(ObjectHandler handler) { onDestroyed = std::move(handler); }
    bool SendRpc(int32_t viewId, const std::string& method, ValueArray args);

    // ---- time ----------------------------------------------------------
    /// The synchronised server clock, ms (0 before the first sync).
    int64_t ServerTimeMs() const;

    /// Sends any message as is; for tests of the server's authority.
    bool SendRaw(const Message& message);

private:
    /// A room a master sent this client to, until its game server lets it in.
    struct Entry {
        Op op = Op::JoinRoom;
        std::string roomName;
        std::string ticket;
        RoomOptions options;
    };
    /// A refusal to report once a master has taken the client back.
    struct Refusal {
        Op op = Op::JoinRoom;
        int32_t code = 0;
        std::string message;
    };

    template <class T>
    bool Send(const T& message, Channel channel = Channel::Reliable);
    void OnEvent(NetConnection::EventType type, const uint8_t* data, size_t size);
    void OnConnectionLost();
    /// Opens the connection to master `index` of the list; false if it cannot even start.
    bool OpenMaster(size_t index);
    std::vector<std::pair<std::string, uint16_t>> Masters() const;
    /// Leaves the game server for a master, reporting `refusal` (if any) there.
    void BackToMaster(std::optional<Refusal> refusal);
    /// Drops everything and tells the game it is disconnected.
    void LoseConnection();
    void NotifyRefusal(const Refusal& refusal);
    void Handle(Message& message);
    void Handle(Welcome& m);
    void Handle(Redirect& m);
    void Handle(Rejected& m);
    void Handle(JoinedRoom& m);
    void Handle(OpFailed& m);
    void Handle(PlayerJoined& m);
    void Handle(PlayerLeft& m);
    void Handle(MasterChanged& m);
    void Handle(PlayerPropsChanged& m);
    void Handle(Instantiated& m);
    void Handle(RpcEvent& m);
    void Handle(TimeReply& m);
    void RemoveObject(int32_t viewId);
    void ClearRoom();
    void SendStreams(int64_t nowMs);
    /// When the next stream message is due, on local time.
    int64_t NextStreamMs(int64_t nowMs) const;
    NetPlayer* FindPlayerMutable(int32_t actorNumber);
    template <class F>
    void Notify(F&& call);
    int64_t LocalMs() const;

    NetClientSettings settings;
    std::string gameVersion = "1.0";
    NetConnection connection;
    std::vector<INetCallbacks*> targets;
    std::string userId;
    bool welcomed = false;            ///< the server at the other end has welcomed this connection
    bool onGameServer = false;        ///< the connection is to a game server, not a master
    bool announcedConnected = false;  ///< OnConnected was told for this Connect()
    size_t masterIndex = 0;
    size_t mastersTried = 0;  ///< masters that failed in a row
    std::optional<Entry> entry;
    std::optional<Refusal> refusal;
    RoomOptions createOptions;  ///< of the last CreateRoom, presented to the game server
    bool inLobby = false;
    std::optional<NetRoom> room;
    int32_t localActor = 0;
    std::vector<RoomInfo> roomList;
    std::map<int32_t, std::unique_ptr<NetObject>> objects;  // by view id = creation order
    std::map<std::string, ObjectHandler> modelHandlers;
    ObjectHandler onDestroyed;
    std::map<std::string, RoomRpcHandler> roomRpcHandlers;
    int64_t serverOffsetMs = 0;
    int64_t bestRoundTripMs = -1;
    int64_t nextTimeSyncMs = 0;
    int64_t nextStreamMs = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace engine::net
