#include "platform/net/NetClient.h"

#include <gtest/gtest.h>

namespace engine::net {
namespace {

TEST(NetClientTest, ParsesServerAddressesAndRefusesBadOnes)
{
    NetClientSettings s;
    ASSERT_TRUE(ParseServerAddress("race.example:7000", s));
    EXPECT_EQ(s.host, "race.example");
    EXPECT_EQ(s.port, 7000);
    ASSERT_TRUE(ParseServerAddress("127.0.0.1:1", s));
    EXPECT_EQ(s.host, "127.0.0.1");

    for (const char* bad : {"", "host", ":7777", "host:", "host:0", "host:65536", "host:12ab", "host:-1"}) {
        NetClientSettings untouched;
        EXPECT_FALSE(ParseServerAddress(bad, untouched)) << bad;
        EXPECT_EQ(untouched.port, NetClientSettings{}.port) << bad;
    }
}

TEST(NetClientTest, OperationsAreRefusedBeforeTheServerAcceptsTheConnection)
{
    NetClient client;
    EXPECT_FALSE(client.JoinLobby());
    EXPECT_FALSE(client.CreateRoom({}));
    EXPECT_FALSE(client.SetPlayerProperties(1, {{"Ready", true}}));
    EXPECT_FALSE(client.IsConnectedAndReady());
    EXPECT_EQ(client.ServerTimeMs(), 0);
}

} // namespace
} // namespace engine::net
