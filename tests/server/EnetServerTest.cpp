// A service loop on a real loopback socket, with a core that only records what
// reaches it. The loop lets ENet scan only the front of its peer array that
// is in use, so what matters is that connection requests still find a place
// at once, however many come together, and that no connected peer falls
// outside the scanned part when the ones before it leave.

#include "server/EnetServer.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <memory>
#include <set>
#include <vector>

namespace server::test {
namespace {

struct Recorded {
    int connects = 0;
    int disconnects = 0;
    std::set<ConnId> senders;
};

class RecordingCore final : public ServiceCore {
public:
    explicit RecordingCore(Recorded& r) : recorded(r) {}
    void OnConnect(ConnId, const std::string&, int64_t) override { recorded.connects++; }
    void OnDisconnect(ConnId, int64_t) override { recorded.disconnects++; }
    void OnMessage(ConnId id, const uint8_t*, size_t, int64_t) override { recorded.senders.insert(id); }
    void Tick(int64_t) override {}

private:
    Recorded& recorded;
};

class EnetServerTest : public testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.maxConnections = kCapacity;
        // The test counts passes with both ends in lockstep, so what a pass
        // sends must have left when it returns, not later from a thread.
        config.sendThread = false;
        server = std::make_unique<EnetServer>(
            config, "test", [&](Transport&, Metrics&, uint16_t) { return std::make_unique<RecordingCore>(recorded); });
        ASSERT_TRUE(server->Start());
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = server->Port();
        client = enet_host_create(nullptr, kCapacity, 2, 0, 0);
        ASSERT_NE(client, nullptr);
    }

    void TearDown() override {
        if (client) enet_host_destroy(client);
    }

    std::vector<ENetPeer*> Connect(int count) {
        std::vector<ENetPeer*> peers;
        for (int i = 0; i < count; ++i) peers.push_back(enet_host_connect(client, &address, 2, 0));
        enet_host_flush(client);
        return peers;
    }

    // Runs up to `passes` server passes, the client catching up after each, until `done`.
    template <class Done>
    bool RunPasses(int passes, Done done) {
        for (int i = 0; i < passes; ++i) {
            server->RunOnePass();
            for (ENetEvent e; enet_host_service(client, &e, 0) > 0;)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            if (done()) return true;
        }
        return false;
    }

    static bool AllConnected(const std::vector<ENetPeer*>& peers) {
        for (const ENetPeer* p : peers)
            if (p->state != ENET_PEER_STATE_CONNECTED) return false;
        return true;
    }

    static constexpr int kCapacity = 64;
    Recorded recorded;
    std::unique_ptr<EnetServer> server;
    ENetAddress address{};
    ENetHost* client = nullptr;
};

// A refused request is resent only after ENet's first time-out, half a second
// later: a few passes tell whether the loop took them when they came.
TEST_F(EnetServerTest, ABurstOfConnectionsIsTakenAtOnceAndLeavingPeersShiftNoOne) {
    std::vector<ENetPeer*> first = Connect(40);
    ASSERT_TRUE(RunPasses(5, [&] { return AllConnected(first); })) << "every request of the burst answered";
    ASSERT_TRUE(RunPasses(20, [&] { return recorded.connects == 40; }));

    for (int i = 0; i < 20; ++i) enet_peer_disconnect_now(first[size_t(i)], 0);
    ASSERT_TRUE(RunPasses(20, [&] { return recorded.disconnects == 20; }));
    std::vector<ENetPeer*> everyone(first.begin() + 20, first.end());
    const std::vector<ENetPeer*> second = Connect(24);
    ASSERT_TRUE(RunPasses(5, [&] { return AllConnected(second); })) << "into the freed places and past them";
    everyone.insert(everyone.end(), second.begin(), second.end());

    const uint8_t hello = 1;
    for (ENetPeer* p : everyone) enet_peer_send(p, 0, enet_packet_create(&hello, 1, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(client);
    EXPECT_TRUE(RunPasses(20, [&] { return recorded.senders.size() == everyone.size(); }))
        << recorded.senders.size() << " of " << everyone.size() << " peers heard, the last ones connected first";
}

}  // namespace
}  // namespace server::test
