// A NetClient sends its hello in the datagram that acknowledges the
// connection; the server must take it then, not half a second later when
// ENet resends it. The same holds for the hello and ticket a client brings
// to a game server. Best of three, so a busy machine does not decide it.

#include "tests/support/net/ServerProcess.h"

namespace server::test {
namespace {

using Clock = std::chrono::steady_clock;

double BestMs(const std::function<double()>& attempt) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, attempt());
    return best;
}

TEST(WelcomeLatencyTest, AClientIsWelcomedAndSeatedWithinFiftyMillisecondsOnLoopback) {
    ServerProcess server;
    const double welcomed = BestMs([&] {
        TestClient client(server.Port());
        const auto start = Clock::now();
        client.net.Connect();
        EXPECT_TRUE(PumpUntil({&client}, [&] { return client.net.IsConnectedAndReady(); }));
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    EXPECT_LT(welcomed, 50.0);

    const double seated = BestMs([&] {
        TestClient client(server.Port());
        client.net.Connect();
        EXPECT_TRUE(PumpUntil({&client}, [&] { return client.net.IsConnectedAndReady(); }));
        const auto start = Clock::now();
        client.net.CreateRoom({});
        EXPECT_TRUE(PumpUntil({&client}, [&] { return client.net.InRoom(); }));
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    EXPECT_LT(seated, 50.0) << "through the master's redirect to the game server";
}

}  // namespace
}  // namespace server::test
