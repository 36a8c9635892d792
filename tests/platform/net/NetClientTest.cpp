/*
 * Checks the parts of the network client that need no running server: reading a host:port address,
 * timing a room's stream beats on the server clock, and refusing operations on a client that was
 * never connected.
 */
#include "platform/net/NetClient.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine::net {
namespace {

TEST(NetClientTest, ParsesServerAddressesAndRefusesBadOnes) {
    NetClientSettings s;
    ASSERT_TRUE(ParseServerAddress("race.example:7000", s));
    EXPECT_EQ(s.host, "race.example");
    EXPECT_EQ(s.port, 7000);
    ASSERT_TRUE(ParseServerAddress("127.0.0.1:1", s));
    EXPECT_EQ(s.host, "127.0.0.1");

    for (const char* bad : {"", "host", ":7777", "host:", "host:0", "host:65536", "host:12ab", "host:-1"}) {
        // Fresh settings for each address, so a port half read from one, such as the 12 of 12ab,
        // shows up against the default.
        NetClientSettings untouched;
        EXPECT_FALSE(ParseServerAddress(bad, untouched)) << bad;
        EXPECT_EQ(untouched.port, NetClientSettings{}.port) << bad;
    }
}

// Clients of one room whose local clocks differ send on the same server-clock
// instants; another room is on another beat.
TEST(NetClientTest, StreamBeatsOfARoomFallOnTheSameServerInstants) {
    constexpr int64_t kInterval = 50;
    const auto serverBeat = [](int64_t localNow, int64_t offset, const char* room) {
        // The beat comes back in local time; adding the offset gives the server instant, which
        // clients can compare.
        return NextStreamBeatMs(localNow, offset, room, kInterval) + offset;
    };
    const int64_t a = serverBeat(1000, 5000, "room-a");
    // 77777 + (6000 - 77777) = 6000, the same server time as 1000 + 5000.
    EXPECT_EQ(serverBeat(77777, 6000 - 77777, "room-a"), a) << "another local clock at the same server time";
    EXPECT_EQ(serverBeat(1001, 5000, "room-a"), a) << "the beat holds as the sender's time moves within it";
    for (int64_t now : {0, 7, 24, 25, 26, 49, 50, 999}) {
        const int64_t beat = serverBeat(now, 5000, "room-a");
        // At server time 6000 the beat must lie from 6025 up to, but not including, 6075.
        EXPECT_GE(beat, now + 5000 + kInterval / 2) << now;
        EXPECT_LT(beat, now + 5000 + kInterval / 2 + kInterval) << now;
        EXPECT_EQ((beat - a) % kInterval, 0) << now;
    }
    std::set<int64_t> offsets;
    for (int room = 0; room < 40; ++room)
        offsets.insert(serverBeat(1000, 5000, ("room-" + std::to_string(room)).c_str()) % kInterval);
    // 40 rooms share 50 possible remainders, so some may coincide.
    EXPECT_GT(offsets.size(), 20u) << "rooms spread over the interval";
}

TEST(NetClientTest, OperationsAreRefusedBeforeTheServerAcceptsTheConnection) {
    NetClient client;
    EXPECT_FALSE(client.JoinLobby());
    EXPECT_FALSE(client.CreateRoom({}));
    EXPECT_FALSE(client.SetPlayerProperties(1, {{"Ready", true}}));
    EXPECT_FALSE(client.IsConnectedAndReady());
    EXPECT_EQ(client.ServerTimeMs(), 0);
}

}  // namespace
}  // namespace engine::net
