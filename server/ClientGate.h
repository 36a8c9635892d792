#pragma once
// The door of a service loop (master or game server): every connection and
// every message passes here before the loop's own logic sees it. It keeps
// the per-connection state both kinds of loop share (address, user id, game
// version, whether the hello was said) and enforces the limits: message
// size, a token bucket per connection and one per address, malformed
// messages, silent connections, and how many connections an address may hold
// and open per minute. The address bucket outlives the address's connections
// for a while; its rate grows with the number it holds at once, and a burst
// comes only with a connection that raises the most it has held at once, so
// a client that reconnects gets no fresh allowance: however often it comes
// back, it sends no more than one connection may.

#include "platform/net/protocol/Codec.h"
#include "server/Metrics.h"
#include "server/ServerConfig.h"
#include "server/Transport.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace server {

/// What a loop knows of every connection.
struct Client {
    std::string address;  ///< "ip:port" as seen, for the log
    std::string host;     ///< the ip alone, key of the address limits
    std::string userId;
    std::string gameVersion;
    bool welcomed = false;  ///< said a valid hello
    bool closing = false;
    int64_t connectedAtMs = 0;
    double tokens = 0;
    int64_t tokensAtMs = 0;
    int malformed = 0;
    int rateDrops = 0;
    bool countedInAddress = false;  ///< admitted, so one of its address's connections
};

class ClientGate {
public:
    ClientGate(const ServerConfig& config, Transport& transport, Metrics& metrics);

    /// A new connection; refused (told why and closed: the result is null)
    /// when its address holds or opens too many.
    Client* Open(ConnId id, const std::string& address, int64_t nowMs);
    /// The connection is gone.
    void Close(ConnId id, int64_t nowMs);
    Client* Find(ConnId id);
    int Count() const { return static_cast<int>(clients.size()); }

    /// The message, if it passes the size and rate limits, decodes and keeps
    /// the hello order (a hello first, and once); otherwise it is dropped,
    /// counted and logged, and past the limits the connection is closed.
    std::optional<engine::net::Message> Receive(ConnId id, Client& c, const uint8_t* data, size_t size, int64_t nowMs);
    /// Checks a hello against the service; false (the connection refused) when it does not fit.
    bool Greet(ConnId id, Client& c, const engine::net::Hello& hello);
    void Refuse(ConnId id, Client& c, const std::string& reason);
    void Malformed(ConnId id, Client& c, const std::string& why);
    /// Answers OpFailed and logs the refusal; returns false so callers can `return Fail(...)`.
    bool Fail(ConnId id, engine::net::Op op, engine::net::ErrorCode code, const std::string& message);

    /// Closes connections that said no hello in time and forgets idle addresses.
    void Sweep(int64_t nowMs);

    /// Sends every connection `inLobby` picks the lobby list of its game
    /// version, which `build` makes once per version.
    void SendLobbyLists(const std::function<bool(ConnId)>& inLobby,
                        const std::function<engine::net::RoomList(const std::string& version)>& build);

private:
    struct Address {
        int live = 0;
        int mostLive = 0;   ///< the most connections it held at once since it was first seen
        double tokens = 0;  ///< messages it may still send
        int64_t tokensAtMs = 0;
        double connects = 0;  ///< connections it may still open
        int64_t connectsAtMs = 0;
        int64_t lastSeenMs = 0;
    };

    bool AdmitConnection(Address& a, const std::string& host, int64_t nowMs, std::string& why);
    bool TakeToken(Client& c, Address& a, int64_t nowMs);

    const ServerConfig& config;
    Transport& transport;
    Metrics& metrics;
    std::unordered_map<ConnId, Client> clients;
    std::unordered_map<std::string, Address> addresses;
    std::unordered_set<std::string> unlimited;
    int64_t lastSweepMs = 0;
};

}  // namespace server
