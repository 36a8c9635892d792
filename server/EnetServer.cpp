#include "server/EnetServer.h"

#include "platform/core/Log.h"
#include "server/BatchedSocket.h"
#include "server/MetricsHttp.h"
#include "server/ServerCore.h"
#include "server/Transport.h"

#include <enet/enet.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>

namespace server {

using namespace engine::net;

namespace {

// Events handled per tick before the loop moves on to housekeeping and flush,
// so a flood cannot starve the other peers' outgoing traffic.
constexpr int kMaxEventsPerTick = 20000;
// Service calls (each reads at most 256 datagrams) per tick: a flood of
// datagrams cannot keep the loop reading forever.
constexpr int kMaxReceiveRoundsPerTick = 32;

enet_uint32 FlagsOf(Channel channel) { return channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0; }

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
    explicit Impl(ServerConfig c) : config(c), transport(metrics), core(std::move(c), transport, metrics) {}
    ~Impl() {
        if (host) enet_host_destroy(host);
        enet_deinitialize();
    }

    int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    void Handle(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                core.OnConnect(transport.Add(event.peer), AddressText(event.peer->address), NowMs());
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                const ConnId id = EnetTransport::IdOf(event.peer);
                core.OnDisconnect(id, NowMs());
                transport.Remove(id);
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                core.OnMessage(EnetTransport::IdOf(event.peer), event.packet->data, event.packet->dataLength, NowMs());
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    // Sleeps to the tick's end, then reads all that arrived meanwhile. Waking
    // for each datagram would cost a system call each and, worse, two ENet
    // passes over every peer each. Without an event to fill, the service only
    // reads into the peers' queues and sends acknowledgements.
    void ReceiveUntil(int64_t endMs) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(endMs));
        for (int round = 0; round < kMaxReceiveRoundsPerTick; ++round) {
            if (enet_host_service(host, nullptr, 0) < 0) {
                engine::log::Error("server: socket error while receiving");
                return;
            }
            if (batched->Drained()) return;
        }
    }

    ServerConfig config;
    Metrics metrics;
    EnetTransport transport;
    ServerCore core;
    MetricsHttp http;
    ENetHost* host = nullptr;
    std::unique_ptr<BatchedSocket> batched;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    int64_t nextTickMs = 0;  ///< server ms at which the next tick starts
};

EnetServer::EnetServer(ServerConfig config) : impl(std::make_unique<Impl>(std::move(config))) {}

EnetServer::~EnetServer() = default;

bool EnetServer::Start() {
    const ServerConfig& c = impl->config;
    if (enet_initialize() != 0) {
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
        engine::log::Error("server: cannot bind {}:{}", c.bindAddress, c.port);
        return false;
    }
    SizeSocketBuffers(impl->host->socket, c.socketBufferBytes);
    impl->batched = std::make_unique<BatchedSocket>(impl->host->socket, impl->metrics);
    if (c.metricsPort != 0 && !impl->http.Listen(c.metricsPort)) return false;
    engine::log::Info("server: listening on {}:{}{}", c.bindAddress, Port(),
                      c.metricsPort ? fmt::format(", metrics on 127.0.0.1:{}", impl->http.Port()) : "");
    return true;
}

uint16_t EnetServer::Port() const {
    ENetAddress bound{};
    if (!impl->host || enet_socket_get_address(impl->host->socket, &bound) != 0) return 0;
    return bound.port;
}

// One tick, on a fixed cadence: receive until the tick's end, then handle
// what came, run the housekeeping and flush every peer once, so a tick's
// messages to one peer share a datagram. The tick's work counts against its
// length, and a tick that overruns starts the next one at once.
void EnetServer::RunOneTick() {
    BatchedSocket::Scope batching(*impl->batched);
    impl->ReceiveUntil(impl->nextTickMs);
    impl->nextTickMs = std::max(impl->nextTickMs + impl->config.tickMs, impl->NowMs());
    ENetEvent event;
    for (int handled = 0; handled < kMaxEventsPerTick && enet_host_check_events(impl->host, &event) > 0; ++handled)
        impl->Handle(event);
    const int64_t now = impl->NowMs();
    impl->core.Tick(now);
    impl->http.Poll([this] { return impl->metrics.Text(); }, now);
    enet_host_flush(impl->host);
}

void EnetServer::Run() {
    while (!stopping) RunOneTick();
}

const Metrics& EnetServer::GetMetrics() const { return impl->metrics; }

}  // namespace server
