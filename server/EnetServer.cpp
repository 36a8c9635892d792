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
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Close(ConnId id) override {
        if (ENetPeer* peer = Find(id)) enet_peer_disconnect_later(peer, 0);
    }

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
};

}  // namespace

struct EnetServer::Impl {
    using Clock = std::chrono::steady_clock;

    Impl(ServerConfig c, std::string n, CoreFactory f)
        : config(std::move(c)), name(std::move(n)), makeCore(std::move(f)), transport(metrics) {}
    ~Impl() {
        core.reset();
        if (host) enet_host_destroy(host);
    }

    int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                core->OnConnect(transport.Add(event.peer), AddressText(event.peer->address), NowMs());
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const ConnId id = EnetTransport::IdOf(event.peer);
                core->OnDisconnect(id, NowMs());
                transport.Remove(id);
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                core->OnMessage(EnetTransport::IdOf(event.peer), event.packet->data, event.packet->dataLength, NowMs());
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
    // again only while it still holds datagrams.
    void ReceiveAndHandle() {
        ENetEvent event;
        int handled = 0;
        for (int round = 0; round < kMaxReceiveRoundsPerPass && handled < kMaxEventsPerPass; ++round) {
            int result = enet_host_service(host, &event, 0);
            for (; result > 0 && handled < kMaxEventsPerPass; result = enet_host_check_events(host, &event), ++handled)
                Handle(event);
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
    impl->batched = std::make_unique<BatchedSocket>(impl->host->socket, impl->metrics);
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

void EnetServer::RunOnePass() {
    impl->WaitForTraffic();
    {
        BatchedSocket::Scope batching(*impl->batched);
        impl->ReceiveAndHandle();
        const int64_t now = impl->NowMs();
        if (now >= impl->nextTickMs) impl->Housekeeping(now);
        enet_host_flush(impl->host);
    }
    impl->lastPassEnd = Impl::Clock::now();
}

void EnetServer::Run() {
    while (!stopping) RunOnePass();
}

}  // namespace server
