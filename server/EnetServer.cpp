#include "server/EnetServer.h"

#include "platform/core/Log.h"
#include "server/BatchedSocket.h"
#include "server/MetricsBoard.h"
#include "server/Transport.h"

#include <enet/enet.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace server {

using namespace engine::net;

namespace {

// Events handled per pass before the loop moves on to housekeeping and flush,
// so a flood cannot starve the other peers' outgoing traffic.
constexpr int kMaxEventsPerPass = 20000;
// Receive rounds (each reads at most 256 datagrams) per pass: a flood of
// datagrams cannot keep the loop reading forever.
constexpr int kMaxReceiveRoundsPerPass = 32;

enet_uint32 FlagsOf(Channel channel) { return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

// ENet is initialised once per process, however many loops and clients it has.
bool InitialiseEnetOnce() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

// Linux reports twice the size asked for (the other half is its bookkeeping).
void SizeSocketBuffers(ENetSocket socket, int bytes) {
    enet_socket_set_option(socket, ENET_SOCKOPT_RCVBUF, bytes);
    enet_socket_set_option(socket, ENET_SOCKOPT_SNDBUF, bytes);
    int receive = 0, send = 0;
    socklen_t size = sizeof receive;
    getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receive, &size);
    size = sizeof send;
    getsockopt(socket, SOL_SOCKET, SO_SNDBUF, &send, &size);
    if (std::min(receive, send) / 2 < bytes)
        engine::log::Warn(
            "server: socket buffers are {} / {} bytes, not the {} asked for "
            "(raise net.core.rmem_max and net.core.wmem_max)",
            receive / 2, send / 2, bytes);
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = "?";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

// ENet visits every slot of its peer array, connected or not, up to
// `peerCount`, three times a pass: twice inside enet_host_service and once in
// the flush. With the array sized for every connection a loop may ever hold,
// a pass over a few hundred players reads thousands of idle slots, which is
// most of what a pass costs. PeerRange keeps `peerCount` just past the
// highest slot in use: ENet gives a new connection the first free slot, so
// the used ones stay packed at the front, and a connection request seen on
// the socket (host->intercept runs before ENet looks for a slot) widens the
// range by one slot before ENet looks. The full array comes back before the
// host is destroyed.
class PeerRange {
public:
    void Attach(ENetHost* h) {
        host = h;
        capacity = h->peerCount;
        h->intercept = &PeerRange::Intercept;
    }

    /// Gives ENet back its whole array (before the host is destroyed).
    void Release() {
        if (host) host->peerCount = capacity;
        host = nullptr;
    }

    /// Narrows the range to end at the highest slot in use.
    void Trim() {
        while (host->peerCount > 0 && host->peers[host->peerCount - 1].state == ENET_PEER_STATE_DISCONNECTED)
            --host->peerCount;
    }

    /// While a Scope lives, connection requests on this thread widen this range.
    class Scope {
    public:
        explicit Scope(PeerRange& range) : previous(active) { active = &range; }
        ~Scope() { active = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PeerRange* previous;
    };

private:
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
        if (host->receivedDataLength < sizeof(ENetProtocolHeader)) return 0;
        const auto* header = reinterpret_cast<const ENetProtocolHeader*>(host->receivedData);
        const enet_uint16 peerId =
            ENET_NET_TO_HOST_16(header->peerID) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
        const bool connectRequest = peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID;
        if (connectRequest && active && active->host == host && host->peerCount < active->capacity) ++host->peerCount;
        return 0;
    }

    static thread_local PeerRange* active;
    ENetHost* host = nullptr;
    size_t capacity = 0;
};

thread_local PeerRange* PeerRange::active = nullptr;

class EnetTransport final : public Transport {
public:
    explicit EnetTransport(Metrics& m) : metrics(m) {}

    void Send(ConnId to, Channel channel, const Bytes& bytes) override { SendToMany({to}, channel, bytes); }

    void SendToMany(const std::vector<ConnId>& to, Channel channel, const Bytes& bytes) override {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), FlagsOf(channel));
        if (!packet) return;
        for (ConnId id : to) {
            ENetPeer* peer = Find(id);
            if (!peer || enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) continue;
            metrics.totals.messagesOut++;
            metrics.totals.bytesOut += bytes.size();
        }
        queued = queued || packet->referenceCount != 0;
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Close(ConnId id) override {
        ENetPeer* peer = Find(id);
        if (!peer) return;
        enet_peer_disconnect_later(peer, 0);
        queued = true;
    }

    /// Whether anything was queued since the last call: only then does a pass need its own flush.
    bool TakeQueued() { return std::exchange(queued, false); }

    ConnId Add(ENetPeer* peer) {
        const ConnId id = nextId++;
        peers[id] = peer;
        peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        return id;
    }

    static ConnId IdOf(const ENetPeer* peer) { return static_cast<ConnId>(reinterpret_cast<uintptr_t>(peer->data)); }
    void Remove(ConnId id) { peers.erase(id); }

private:
    ENetPeer* Find(ConnId id) const {
        const auto it = peers.find(id);
        return it == peers.end() ? nullptr : it->second;
    }

    Metrics& metrics;
    std::unordered_map<ConnId, ENetPeer*> peers;
    ConnId nextId = 1;
    bool queued = false;
};

}  // namespace

struct EnetServer::Impl {
    using Clock = std::chrono::steady_clock;

    Impl(ServerConfig c, std::string n, CoreFactory f)
        : config(std::move(c)), name(std::move(n)), makeCore(std::move(f)), transport(metrics) {}
    ~Impl() {
        core.reset();
        batched.reset();  // its send thread may still use the socket
        if (!host) return;
        range.Release();
        enet_host_destroy(host);
    }

    int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    void Handle(const ENetEvent& event, int64_t now) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_timeout(event.peer, 0, enet_uint32(config.peerTimeoutMs), enet_uint32(config.peerTimeoutMs));
                core->OnConnect(transport.Add(event.peer), AddressText(event.peer->address), now);
                serviceCutShort = true;
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                serviceCutShort = true;
                const ConnId id = EnetTransport::IdOf(event.peer);
                core->OnDisconnect(id, now);
                transport.Remove(id);
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                core->OnMessage(EnetTransport::IdOf(event.peer), event.packet->data, event.packet->dataLength, now);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    // Services the host with an event to fill, so that a peer whose
    // connection is acknowledged in a datagram is connected at once and the
    // hello in the same datagram is taken (serviced without one, ENet leaves
    // the peer pending, refuses the hello, and the client resends it only
    // after its first time-out, half a second later). One service call reads
    // what is waiting (ENet visits every peer twice in it); the events it
    // queued are then taken without another visit, and the socket is read
    // again only while it still holds datagrams. The events of one read share
    // one reading of the clock, which counts whole milliseconds.
    void ReceiveAndHandle() {
        ENetEvent event;
        int handled = 0;
        for (int round = 0; round < kMaxReceiveRoundsPerPass && handled < kMaxEventsPerPass; ++round) {
            int result = enet_host_service(host, &event, 0);
            const int64_t now = NowMs();
            for (; result > 0 && handled < kMaxEventsPerPass; result = enet_host_check_events(host, &event), ++handled)
                Handle(event, now);
            if (result < 0) return engine::log::Error("server: socket error while receiving");
            if (batched->Drained()) return;
        }
    }

    // Sleeps out the gap after the last pass, then until a datagram arrives
    // or the next tick is due. On a busy loop the gap gathers the streams of
    // a room's beat, and of many rooms, into one pass and one flush; on an
    // idle one a datagram is taken the moment it arrives.
    void WaitForTraffic() {
        std::this_thread::sleep_until(lastPassEnd + minimumGap);
        const int64_t untilTick = std::max<int64_t>(0, nextTickMs - NowMs());
        pollfd fd{static_cast<int>(host->socket), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(untilTick));
    }

    void Housekeeping(int64_t now) {
        core->Tick(now);
        nextTickMs = std::max(nextTickMs + config.tickMs, now);
        if (board) board->Publish(slot, metrics);
    }

    ServerConfig config;
    std::string name;
    CoreFactory makeCore;
    Metrics metrics;
    EnetTransport transport;
    std::unique_ptr<ServiceCore> core;
    ENetHost* host = nullptr;
    PeerRange range;
    /// A connection or disconnection makes enet_host_service return before
    /// its last send, leaving what ENet queued in that call to the flush.
    bool serviceCutShort = false;
    std::unique_ptr<BatchedSocket> batched;
    MetricsBoard* board = nullptr;
    size_t slot = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastPassEnd = start;
    const Clock::duration minimumGap = std::chrono::microseconds(config.passGapUs);
    int64_t nextTickMs = 0;  ///< server ms at which the next housekeeping is due
};

EnetServer::EnetServer(ServerConfig config, std::string name, CoreFactory makeCore)
    : impl(std::make_unique<Impl>(std::move(config), std::move(name), std::move(makeCore))) {}

EnetServer::~EnetServer() = default;

bool EnetServer::Start() {
    const ServerConfig& c = impl->config;
    if (!InitialiseEnetOnce()) {
        engine::log::Error("server: cannot initialise ENet");
        return false;
    }
    ENetAddress address{};
    address.port = c.port;
    if (enet_address_set_host_ip(&address, c.bindAddress.c_str()) != 0) {
        engine::log::Error("server: bad bind address {}", c.bindAddress);
        return false;
    }
    impl->host = enet_host_create(&address, size_t(c.maxConnections), kChannelCount, 0, 0);
    if (!impl->host) {
        engine::log::Error("server: {} cannot bind {}:{}", impl->name, c.bindAddress, c.port);
        return false;
    }
    SizeSocketBuffers(impl->host->socket, c.socketBufferBytes);
    impl->range.Attach(impl->host);
    impl->range.Trim();
    impl->batched = std::make_unique<BatchedSocket>(impl->host->socket, impl->metrics, c.sendThread);
    impl->core = impl->makeCore(impl->transport, impl->metrics, Port());
    return impl->core != nullptr;
}

uint16_t EnetServer::Port() const {
    ENetAddress bound{};
    if (!impl->host || enet_socket_get_address(impl->host->socket, &bound) != 0) return 0;
    return bound.port;
}

void EnetServer::ReportTo(MetricsBoard& board, size_t slot) {
    impl->board = &board;
    impl->slot = slot;
}

// The service call sends what ENet itself queued (acknowledgements, pings,
// resends) unless a connection event cut it short; the flush is for what the
// loop queued after it, and for that.
void EnetServer::RunOnePass() {
    impl->WaitForTraffic();
    {
        BatchedSocket::Scope batching(*impl->batched);
        PeerRange::Scope widening(impl->range);
        impl->ReceiveAndHandle();
        const int64_t now = impl->NowMs();
        if (now >= impl->nextTickMs) impl->Housekeeping(now);
        const bool queued = impl->transport.TakeQueued();
        if (queued || std::exchange(impl->serviceCutShort, false)) enet_host_flush(impl->host);
        impl->range.Trim();
    }
    impl->metrics.totals.passes++;
    impl->lastPassEnd = Impl::Clock::now();
}

void EnetServer::Run() {
    while (!stopping) RunOnePass();
}

}  // namespace server
