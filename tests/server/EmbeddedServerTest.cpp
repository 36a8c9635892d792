/*
 * Runs a server inside the test process and talks to it with real clients over loopback: one
 * connects and creates a room, then the server is destroyed and a second client must fail to
 * connect to the port it had.
 */
#include "server/EmbeddedServer.h"

#include "tests/support/net/ServerProcess.h"

namespace server::test {
namespace {

TEST(EmbeddedServerTest, ServesClientsOnALoopbackPortUntilDestroyed) {
    auto embedded = std::make_unique<EmbeddedServer>();
    ASSERT_TRUE(embedded->IsRunning());
    ASSERT_NE(embedded->Port(), 0);
    TestClient client(embedded->Port());
    client.net.Connect();
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.IsConnectedAndReady(); }));
    client.net.CreateRoom({});
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.InRoom(); }));

    // Read before the reset, as the object that knows the port is gone afterwards.
    const uint16_t port = embedded->Port();
    embedded.reset();  // stops the loop, joins its thread and closes the socket
    TestClient late(port);
    auto settings = late.net.Settings();
    settings.timeoutMs = 300;
    late.net.SetSettings(settings);
    late.net.Connect();
    EXPECT_TRUE(PumpUntil({&late}, [&] { return late.Saw("disconnected"); }));
    EXPECT_FALSE(late.Saw("master"));
}

}  // namespace
}  // namespace server::test
