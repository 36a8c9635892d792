#include "server/BatchedSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

namespace server::test {
namespace {

constexpr int kPackets = 300;  // several batches of 64 in each direction

struct EnetRuntime {
    EnetRuntime() { enet_initialize(); }
    ~EnetRuntime() { enet_deinitialize(); }
};

// A server host whose socket is batched while it is serviced, and one plain
// client host; the server's datagrams leave from a send thread or not (the parameter).
class BatchedSocketTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ENetAddress any{ENET_HOST_ANY, 0};
        enet_address_set_host_ip(&any, "127.0.0.1");
        serverHost = enet_host_create(&any, 4, 2, 0, 0);
        ASSERT_NE(serverHost, nullptr);
        enet_socket_get_address(serverHost->socket, &serverAddress);
        clientHost = enet_host_create(nullptr, 1, 2, 0, 0);
        ASSERT_NE(clientHost, nullptr);
        batched = std::make_unique<BatchedSocket>(serverHost->socket, metrics, GetParam());
        toServer = enet_host_connect(clientHost, &serverAddress, 2, 0);
        ASSERT_TRUE(Service([&] { return toClient != nullptr && toServer->state == ENET_PEER_STATE_CONNECTED; }));
    }

    void TearDown() override {
        batched.reset();
        if (clientHost) enet_host_destroy(clientHost);
        if (serverHost) enet_host_destroy(serverHost);
    }

    // Services both hosts (the server inside a batching scope) until `done` or 30 s.
    bool Service(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            {
                BatchedSocket::Scope scope(*batched);
                for (ENetEvent e; enet_host_service(serverHost, &e, 1) > 0;) OnServerEvent(e);
            }
            for (ENetEvent e; enet_host_service(clientHost, &e, 0) > 0;) OnClientEvent(e);
            if (done()) return true;
        }
        return false;
    }

    void OnServerEvent(const ENetEvent& e) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) toClient = e.peer;
        if (e.type != ENET_EVENT_TYPE_RECEIVE) return;
        serverReceived++;
        enet_packet_destroy(e.packet);
    }

    void OnClientEvent(const ENetEvent& e) {
        if (e.type != ENET_EVENT_TYPE_RECEIVE) return;
        clientReceived++;
        enet_packet_destroy(e.packet);
    }

    static ENetPacket* Payload(int i, enet_uint32 flags = ENET_PACKET_FLAG_RELIABLE) {
        std::vector<uint8_t> bytes(200, uint8_t(i));
        return enet_packet_create(bytes.data(), bytes.size(), flags);
    }

    EnetRuntime runtime;
    Metrics metrics;
    ENetHost* serverHost = nullptr;
    ENetHost* clientHost = nullptr;
    ENetAddress serverAddress{};
    ENetPeer* toServer = nullptr;
    ENetPeer* toClient = nullptr;
    std::unique_ptr<BatchedSocket> batched;
    int serverReceived = 0;
    int clientReceived = 0;
};

TEST_P(BatchedSocketTest, BurstsArriveWholeInBothDirectionsAndAreCounted) {
    // Every client datagram goes out alone, so the server reads many batches.
    for (int i = 0; i < kPackets; ++i) {
        enet_peer_send(toServer, 0, Payload(i));
        enet_host_flush(clientHost);
    }
    ASSERT_TRUE(Service([&] { return serverReceived == kPackets; })) << serverReceived;
    EXPECT_GE(metrics.totals.datagramsIn, uint64_t(kPackets));

    // Unreliable and sequenced: ENet drops one that overtakes a later one, so
    // all of them arriving shows that the batches left in order.
    {
        BatchedSocket::Scope scope(*batched);
        for (int i = 0; i < kPackets; ++i) {
            enet_peer_send(toClient, 0, Payload(i, 0));
            enet_host_flush(serverHost);  // one datagram each: more than a batch is queued
        }
    }
    ASSERT_TRUE(Service([&] { return clientReceived == kPackets; })) << clientReceived;
    // A send thread's counts reach the metrics at the flush after they are sent.
    EXPECT_TRUE(Service([&] { return metrics.totals.datagramsOut >= uint64_t(kPackets); }));
    EXPECT_EQ(metrics.totals.sendsDropped, 0u);
}

// ENet's own receive reports a datagram larger than its buffer as a socket
// error; batched, it is dropped and the datagrams after it still arrive.
TEST_P(BatchedSocketTest, OversizedDatagramIsDroppedAndServiceGoesOn) {
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(serverAddress.port);
    to.sin_addr.s_addr = serverAddress.host;
    std::vector<uint8_t> huge(ENET_PROTOCOL_MAXIMUM_MTU + 500, 0xAB);
    ASSERT_EQ(sendto(raw, huge.data(), huge.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              ssize_t(huge.size()));
    close(raw);
    enet_peer_send(toServer, 0, Payload(1));
    enet_host_flush(clientHost);

    BatchedSocket::Scope scope(*batched);
    int result = 0;
    for (ENetEvent e; serverReceived == 0 && (result = enet_host_service(serverHost, &e, 1000)) > 0;) OnServerEvent(e);
    EXPECT_GE(result, 0);
    EXPECT_EQ(serverReceived, 1);
}

// Outside a scope the server host's socket is ENet's own again.
TEST_P(BatchedSocketTest, CallsOutsideAScopeAreNotBatched) {
    EXPECT_EQ(BatchedSocket::Current(serverHost->socket), nullptr);
    const uint64_t before = metrics.totals.datagramsOut;
    enet_peer_send(toClient, 0, Payload(7));
    enet_host_flush(serverHost);
    EXPECT_EQ(metrics.totals.datagramsOut, before);
    ASSERT_TRUE(Service([&] { return clientReceived == 1; }));
    BatchedSocket::Scope scope(*batched);
    EXPECT_EQ(BatchedSocket::Current(serverHost->socket), batched.get());
    EXPECT_EQ(BatchedSocket::Current(clientHost->socket), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SendThread, BatchedSocketTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OwnThread" : "LoopThread"; });

}  // namespace
}  // namespace server::test
