/*
 * Admits connections to a service loop and filters what they send. Open stores the client, then
 * charges its host's connection budget; Receive takes a message through size, rate, decoding and
 * hello order, and returns only what passes. Drops and malformed messages add to counters on the
 * client, and at its limit a counter leads to Refuse, which sends the reason and closes the
 * transport side. A refused client stays in the table, marked as closing, until Close is called
 * for its id. Greet must accept the hello before the next message is received, and Sweep has to be
 * called regularly to end silent connections and free address entries.
 */
#include "server/ClientGate.h"

#include "platform/core/Log.h"
#include "server/Room.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {

using namespace engine::net;

namespace {

constexpr size_t kMaxGameVersionLength = 32;
constexpr int64_t kSweepIntervalMs = 1000;
// An address without connections is remembered this long, well past the time
// its bucket needs to fill again, so reconnecting never refills it early.
constexpr int64_t kAddressMemoryMs = 60000;

std::string HostOf(const std::string& address) {
    // Cuts at the last colon, so "[::1]:7777" gives "[::1]" and keeps the colons inside the host.
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? address : address.substr(0, colon);
}

// Adds what `perMs` earns since `atMs`, up to `cap`.
void Refill(double& tokens, int64_t& atMs, int64_t nowMs, double perMs, double cap) {
    // At 50 messages a second perMs is 0.05, so 100 ms earn 5 tokens. A clock that steps back
    // earns nothing, and the cap also trims a balance left above it when an address loses
    // connections.
    tokens = std::min(cap, tokens + std::max<int64_t>(0, nowMs - atMs) * perMs);
    atMs = nowMs;
}

}  // namespace

ClientGate::ClientGate(const ServerConfig& config_, Transport& transport_, Metrics& metrics_)
    : config(config_),
      transport(transport_),
      metrics(metrics_),
      unlimited(config_.unlimitedAddresses.begin(), config_.unlimitedAddresses.end()) {}

Client* ClientGate::Open(ConnId id, const std::string& address, int64_t nowMs) {
    // References into an unordered_map survive rehashing, so the pointer handed out stays valid
    // until Close erases the entry.
    Client& c = clients[id];
    c.address = address;
    c.host = HostOf(address);
    c.tokens = config.messageBurst;
    c.tokensAtMs = nowMs;
    c.connectedAtMs = nowMs;
    metrics.connections = Count();
    const auto [it, fresh] = addresses.try_emplace(c.host);
    Address& a = it->second;
    // Only the connect bucket starts full; message tokens stay at 0 here because the burst is
    // added on admission below.
    if (fresh) {
        a.tokensAtMs = a.connectsAtMs = nowMs;
        a.connects = config.connectBurstPerAddress;
    }
    a.lastSeenMs = nowMs;
    std::string why;
    if (AdmitConnection(a, c.host, nowMs, why)) {
        c.countedInAddress = true;
        // Only a connection that adds to the most the address has held at
        // once brings a burst: one that replaces a closed one does not.
        if (++a.live > a.mostLive) {
            // With a burst of 20, two connections held at once bring 40 tokens in all; closing one
            // and opening another leaves live at 2 and adds nothing.
            a.mostLive = a.live;
            a.tokens += config.messageBurst;
        }
        return &c;
    }
    metrics.totals.addressLimited++;
    // The client was never counted in its address, so the later Close leaves live as it is.
    Refuse(id, c, why);
    return nullptr;
}

bool ClientGate::AdmitConnection(Address& a, const std::string& host, int64_t nowMs, std::string& why) {
    // Skips only the limits on connections; Open still counts these in live, and TakeToken still
    // limits their messages.
    if (unlimited.contains(host)) return true;
    // A limit of 30 per minute earns 0.0005 per ms, one connection every two seconds. The token is
    // taken last, so a refused attempt costs none.
    Refill(a.connects, a.connectsAtMs, nowMs, config.connectsPerAddressPerMinute / 60000.0,
           config.connectBurstPerAddress);
    if (a.live >= config.maxConnectionsPerAddress) {
        why = "too many connections from this address";
        return false;
    }
    if (a.connects < 1) {
        why = "connecting too often";
        return false;
    }
    a.connects -= 1;
    return true;
}

void ClientGate::Close(ConnId id, int64_t nowMs) {
    const auto it = clients.find(id);
    if (it == clients.end()) return;
    const auto address = addresses.find(it->second.host);
    if (address != addresses.end()) {
        // Lowers live only for admitted connections, matching the increment in Open.
        address->second.live -= it->second.countedInAddress ? 1 : 0;
        address->second.lastSeenMs = nowMs;
    }
    clients.erase(it);
    metrics.connections = Count();
}

Client* ClientGate::Find(ConnId id) {
    const auto it = clients.find(id);
    return it == clients.end() ? nullptr : &it->second;
}

std::optional<Message> ClientGate::Receive(ConnId id, Client& c, const uint8_t* data, size_t size, int64_t nowMs) {
    metrics.totals.messagesIn++;
    metrics.totals.bytesIn += size;
    // Messages can still arrive between Refuse and Close; they count as traffic but no longer
    // touch the limits.
    if (c.closing) return std::nullopt;
    if (size > static_cast<size_t>(config.maxMessageBytes)) {
        Malformed(id, c, fmt::format("message of {} bytes", size));
        return std::nullopt;
    }
    // Tokens are taken before decoding, so messages over the rate cost no parsing.
    if (!TakeToken(c, addresses[c.host], nowMs)) {
        metrics.totals.rateLimited++;
        // Logs only the first drop, so a flood does not fill the log too. The counter is not
        // reset, so the limit applies to the connection's whole life.
        if (++c.rateDrops == 1) engine::log::Warn("rate limit: dropping messages of {} ({})", c.userId, c.address);
        if (c.rateDrops >= config.maxRateDrops) Refuse(id, c, "message rate");
        return std::nullopt;
    }
    std::string error;
    std::optional<Message> message = Decode(data, size, &error);
    if (!message) {
        Malformed(id, c, error);
        return std::nullopt;
    }
    const bool isHello = std::holds_alternative<Hello>(*message);
    // Passes a hello before the welcome (true != false) and anything else after it (false !=
    // true); the two equal cases are out of order.
    if (isHello != c.welcomed) return message;
    Malformed(id, c, isHello ? "second hello" : "message before hello");
    return std::nullopt;
}

// Both buckets must hold a token: the connection's own, and its address's,
// whose size and refill grow with the connections the address holds.
bool ClientGate::TakeToken(Client& c, Address& a, int64_t nowMs) {
    // Three connections at 50 messages a second with a burst of 100 share 150 a second, up to 300.
    const double share = std::max(1, a.live);
    Refill(c.tokens, c.tokensAtMs, nowMs, config.messagesPerSecond / 1000.0, config.messageBurst);
    Refill(a.tokens, a.tokensAtMs, nowMs, share * config.messagesPerSecond / 1000.0, share * config.messageBurst);
    a.lastSeenMs = nowMs;
    // Both buckets are checked before either pays, so a refusal by one does not drain the other.
    if (c.tokens < 1 || a.tokens < 1) return false;
    c.tokens -= 1;
    a.tokens -= 1;
    return true;
}

bool ClientGate::Greet(ConnId id, Client& c, const Hello& m) {
    if (m.protocolVersion != kProtocolVersion) {
        Refuse(id, c, fmt::format("protocol version {} (server speaks {})", m.protocolVersion, kProtocolVersion));
        return false;
    }
    if (m.appId != config.appId) {
        Refuse(id, c, "unknown application id");
        return false;
    }
    if (m.gameVersion.empty() || m.gameVersion.size() > kMaxGameVersionLength) {
        Refuse(id, c, "bad game version");
        return false;
    }
    // Set only once every check has passed, since this flag is what lets Receive accept other
    // messages.
    c.welcomed = true;
    c.gameVersion = m.gameVersion;
    return true;
}

void ClientGate::Malformed(ConnId id, Client& c, const std::string& why) {
    metrics.totals.malformed++;
    engine::log::Warn("malformed message from {} ({}): {}", c.userId, c.address, why);
    if (++c.malformed >= config.maxMalformed) Refuse(id, c, "malformed messages");
}

void ClientGate::Refuse(ConnId id, Client& c, const std::string& reason) {
    // Makes a second refusal do nothing, so each connection is counted and told once.
    if (c.closing) return;
    c.closing = true;
    metrics.totals.rejections++;
    metrics.totals.closedConnections++;
    engine::log::Warn("rejected connection {} ({}): {}", c.userId, c.address, reason);
    transport.Send(id, Channel::Reliable, Encode(Rejected{reason}));
    transport.Close(id);
}

bool ClientGate::Fail(ConnId id, Op op, ErrorCode code, const std::string& message) {
    metrics.totals.rejections++;
    // The client may be gone already, in which case the log shows an empty user id. Unlike Refuse,
    // this leaves the connection open.
    const Client* c = Find(id);
    engine::log::Info("refused op {} of {}: {}", static_cast<int>(op), c ? c->userId : "", message);
    transport.Send(id, Channel::Reliable, Encode(OpFailed{op, static_cast<int32_t>(code), message}));
    return false;
}

void ClientGate::SendLobbyLists(const std::function<bool(ConnId)>& inLobby,
                                const std::function<RoomList(const std::string&)>& build) {
    std::unordered_map<std::string, Bytes> listPerVersion;
    for (auto& [id, c] : clients) {
        if (!inLobby(id)) continue;
        auto [entry, fresh] = listPerVersion.try_emplace(c.gameVersion);
        // Builds and encodes on the first lobby client of a version; later ones get the same
        // bytes.
        if (fresh) {
            RoomList list = build(c.gameVersion);
            entry->second = EncodeFitting(list);
        }
        transport.Send(id, Channel::Reliable, entry->second);
    }
}

void ClientGate::Sweep(int64_t nowMs) {
    if (nowMs - lastSweepMs < kSweepIntervalMs) return;
    lastSweepMs = nowMs;
    for (auto& [id, c] : clients)
        if (!c.welcomed && nowMs - c.connectedAtMs > config.helloTimeoutMs) Refuse(id, c, "no hello");
    // Forgetting an address also forgets its mostLive, so its next connection brings a burst
    // again.
    std::erase_if(addresses, [&](const auto& entry) {
        return entry.second.live <= 0 && nowMs - entry.second.lastSeenMs > kAddressMemoryMs;
    });
}

}  // namespace server
