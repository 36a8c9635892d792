// A cluster on loopback: redis-server for the directory, two masters and
// three game servers as processes, and headless clients entering through
// either master.

#include "server/TicketSigner.h"
#include "tests/support/net/ServerProcess.h"

#include <map>

namespace server::test {
namespace {

using namespace engine::net;

// Every server process receives this value, and the test signs its own ticket with it, so that
// ticket's signature is good and only its age can get it refused.
constexpr char kSecret[] = "the test cluster's shared secret";

RoomOptions ForMap(const std::string& mapId) {
    // The values are positional, so their order must follow the declaration of RoomOptions. MapId
    // appears both as a property and as a lobby key, because the random joins below filter on it.
    RoomOptions o{true, true, 8, 0, {{"MapId", mapId}}, {"MapId"}, true};
    return o;
}

// Returns headers and body together, or an empty string when the connection fails, which the
// polling caller treats as "not there yet". HTTP/1.0 without keep-alive lets the server end the
// reply by closing, so reading until recv gives 0 collects the whole page.
std::string HttpGet(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string page;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const char request[] = "GET /metrics HTTP/1.0\r\n\r\n";
        // The minus one leaves out the array's terminating null byte.
        send(fd, request, sizeof request - 1, 0);
        char buffer[4096];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) page.append(buffer, size_t(n));
    }
    close(fd);
    return page;
}

class ClusterTest : public testing::Test {
protected:
    // Redis has to come first, since Start() puts its URL into every command line. The index of a
    // game server is the same in games, in gameMetricsPorts and in its id, so game0 answers on
    // gameMetricsPorts[0].
    void SetUp() override {
        if (!RedisProcess::Available()) GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
        redis = std::make_unique<RedisProcess>();
        for (int i = 0; i < 3; ++i) {
            gameMetricsPorts.push_back(FreeTcpPort());
            games.push_back(Start({"--role", "game", "--server-id", "game" + std::to_string(i), "--metrics-port",
                                   std::to_string(gameMetricsPorts.back())}));
        }
        for (int i = 0; i < 2; ++i) masters.push_back(Start({"--role", "master", "--directory-refresh-ms", "100"}));
    }

    std::unique_ptr<ServerProcess> Start(std::vector<std::string> args) {
        // Six heartbeats of 500 ms fit into one time-to-live of 3000 ms, so a late heartbeat does
        // not remove a live server, while a killed one still vanishes soon enough for a test to
        // wait for it.
        args.insert(args.end(), {"--directory", redis->Url(), "--heartbeat-ms", "500", "--directory-ttl-ms", "3000"});
        return std::make_unique<ServerProcess>(
            args, std::vector<std::pair<std::string, std::string>>{{"BATON_TICKET_SECRET", kSecret}});
    }

    /// A client of master `index` (the other master its fallback), in the lobby.
    std::unique_ptr<TestClient> Lobby(size_t index) {
        auto c = std::make_unique<TestClient>(masters[index]->Port());
        NetClientSettings s = c->net.Settings();
        s.timeoutMs = 1500;
        // Picks the other of exactly two masters: 1 - 0 is 1 and 1 - 1 is 0. With a third master,
        // index 2 would wrap around, as size_t is unsigned.
        s.masters = {"127.0.0.1:" + std::to_string(masters[1 - index]->Port())};
        c->net.SetSettings(s);
        EXPECT_TRUE(c->net.Connect());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failed step the client is still returned, so callers may see
        // follow-up failures.
        EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->net.IsConnectedAndReady(); }));
        c->net.JoinLobby();
        EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->net.InLobby(); }));
        return c;
    }

    std::unique_ptr<TestClient> Host(size_t master, const std::string& map) {
        auto c = Lobby(master);
        c->net.CreateRoom(ForMap(map));
        EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->net.InRoom(); })) << masters[master]->Log();
        return c;
    }

    /// The game server holding `room`, by its log.
    int GameOf(const std::string& room) const {
        // The words around the name keep one room from matching another whose name merely starts
        // the same: "room r1 created" is not found in "room r10 created". The result is -1 when no
        // log mentions the room.
        for (size_t i = 0; i < games.size(); ++i)
            if (games[i]->Log().find("room " + room + " created") != std::string::npos) return int(i);
        return -1;
    }

    // Members are destroyed in reverse order, so masters and game servers go down before the Redis
    // they use.
    std::unique_ptr<RedisProcess> redis;
    std::vector<std::unique_ptr<ServerProcess>> games;
    std::vector<std::unique_ptr<ServerProcess>> masters;
    std::vector<uint16_t> gameMetricsPorts;
};

TEST_F(ClusterTest, PlayersOfBothMastersMeetByRandomJoinAndTheLobbyListsEveryGameServer) {
    auto forest = Host(0, "forest");
    auto desert = Host(0, "desert");
    auto watcher = Lobby(1);
    // Master 1 must know of both rooms before it places the third, or it could choose a game
    // server that is already occupied.
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] { return watcher->net.RoomList().size() == 2; }));
    auto canyon = Host(1, "canyon");
    std::set<int> holders;
    // The set merges duplicates, so two rooms on one server would leave fewer than three indexes,
    // and a room found in no log would add -1.
    for (TestClient* c : {forest.get(), desert.get(), canyon.get()}) holders.insert(GameOf(c->net.CurrentRoom()->name));
    EXPECT_EQ(holders, (std::set<int>{0, 1, 2})) << "each new room on the least-loaded game server";
    EXPECT_TRUE(PumpUntil({watcher.get()}, [&] { return watcher->net.RoomList().size() == 3; }));

    auto guest = Lobby(1);
    guest->net.JoinRandomRoom({{"MapId", "forest"}}, 8);
    ASSERT_TRUE(PumpUntil({guest.get(), forest.get()}, [&] { return guest->net.InRoom(); }));
    EXPECT_EQ(guest->net.CurrentRoom()->name, forest->net.CurrentRoom()->name);
    // The guest being in the room does not mean the host has heard of it yet, so the host's own
    // view is awaited before its player list is read.
    ASSERT_TRUE(PumpUntil({guest.get(), forest.get()}, [&] { return forest->net.CurrentRoom()->players.size() == 2; }));
    EXPECT_EQ(forest->net.CurrentRoom()->players.back().userId, guest->net.UserId());

    guest->net.SetPlayerProperties(guest->net.LocalActorNumber(), {{"Ready", true}});
    EXPECT_TRUE(PumpUntil({guest.get(), forest.get()}, [&] { return forest->playerUpdates == 1; }));
    guest->net.LeaveRoom(false);
    EXPECT_TRUE(PumpUntil({guest.get()}, [&] { return guest->Saw("left") && guest->net.IsConnectedAndReady(); }))
        << "back on a master after leaving";
}

TEST_F(ClusterTest, AKilledGameServerLeavesTheLobbyAndItsPlayersAreDisconnected) {
    auto host = Host(0, "forest");
    const std::string room = host->net.CurrentRoom()->name;
    auto guest = Lobby(1);
    ASSERT_TRUE(PumpUntil({guest.get(), host.get()}, [&] { return guest->net.RoomList().size() == 1; }));
    guest->net.JoinRoom(room);
    ASSERT_TRUE(PumpUntil({guest.get(), host.get()}, [&] { return guest->net.InRoom(); }));
    // The watcher stays in a master's lobby and enters no room, so it can still see the list
    // shrink when the game server dies.
    auto watcher = Lobby(1);
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] { return watcher->net.RoomList().size() == 1; }));

    const int holder = GameOf(room);
    // Stops here on -1, which the cast to size_t would turn into a huge index.
    ASSERT_GE(holder, 0);
    games[size_t(holder)]->Kill(SIGKILL);
    EXPECT_TRUE(PumpUntil(
        {host.get(), guest.get(), watcher.get()},
        [&] { return watcher->net.RoomList().empty() && host->Saw("disconnected") && guest->Saw("disconnected"); }, 8));
    EXPECT_TRUE(watcher->net.RoomList().empty()) << "gone from the lobby within the time-to-live";
    EXPECT_TRUE(host->Saw("disconnected"));

    auto next = Host(1, "forest");
    EXPECT_NE(GameOf(next->net.CurrentRoom()->name), holder) << "no new player is sent to a dead server";
}

TEST_F(ClusterTest, ForgedAndExpiredTicketsAreRefusedAndCounted) {
    const TicketSigner signer(kSecret);
    Ticket expired{"game0-0", "r1", "u1", "1.0", true, TicketSigner::UnixNowMs() - 1, 7};
    // The forged ticket has also expired, yet it must be counted as forged: the signature is
    // judged before the expiry time.
    const std::map<std::string, std::string> tokens = {
        {"forged", *TicketSigner("a secret that is not the cluster's").Sign(expired)},
        {"expired", *signer.Sign(expired)},
    };
    for (const auto& [reason, token] : tokens) {
        TestClient intruder(games[0]->Port());
        intruder.net.Connect();
        // The condition itself sends: it is tried again until SendRaw reports success, then the
        // wait ends. The intruder goes straight to the game server, with no master involved.
        ASSERT_TRUE(PumpUntil({&intruder}, [&] {
            return intruder.net.SendRaw(EnterRoom{token, "r1", "u1", ForMap("forest")});
        }));
        EXPECT_TRUE(PumpUntil({&intruder}, [&] { return intruder.Saw("disconnected"); })) << reason;
        EXPECT_FALSE(intruder.net.InRoom()) << reason;
        std::string page;
        const std::string counted = "tickets_refused_total{reason=\"" + reason + "\"} 1";
        // The count may appear on the metrics page a little later, so the page is fetched up to 50
        // times with 20 ms between, about a second in all.
        for (int i = 0; i < 50 && page.find(counted) == std::string::npos; ++i) {
            page = HttpGet(gameMetricsPorts[0]);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_NE(page.find(counted), std::string::npos) << page;
        EXPECT_NE(games[0]->Log().find("ticket refused (" + reason + ")"), std::string::npos);
    }
}

TEST_F(ClusterTest, AClientWhoseMasterIsKilledReconnectsThroughTheOtherAndJoinsAgain) {
    auto host = Host(1, "forest");
    auto client = Lobby(0);
    masters[0]->Kill(SIGKILL);
    // Lobby() already produced the first "master" event, so a count of 2 means a second welcome.
    ASSERT_TRUE(PumpUntil(
        {client.get(), host.get()},
        [&] { return std::count(client->events.begin(), client->events.end(), "master") == 2; }, 8))
        << "welcomed again, by the other master";
    EXPECT_FALSE(client->Saw("disconnected"));
    client->net.JoinLobby();
    ASSERT_TRUE(PumpUntil({client.get(), host.get()}, [&] { return client->net.RoomList().size() == 1; }));
    client->net.JoinRandomRoom({{"MapId", "forest"}}, 8);
    EXPECT_TRUE(PumpUntil({client.get(), host.get()}, [&] { return client->net.InRoom(); }));
    EXPECT_EQ(client->net.CurrentRoom()->name, host->net.CurrentRoom()->name);
}

// Redis gone: game servers keep their rooms; masters serve from their last
// view (saying so); an entry that does not parse is skipped and logged.
TEST_F(ClusterTest, WithoutRedisRoomsGoOnAndMastersServeTheirLastView) {
    auto host = Host(0, "forest");
    // The value is written before the id joins the set, so a master refreshing in between never
    // finds a listed id without its entry.
    redis->Command("SET baton:baton:server:bogus not-json");
    redis->Command("SADD baton:baton:servers:all bogus");
    auto seeker = Lobby(1);
    ASSERT_TRUE(PumpUntil({seeker.get(), host.get()}, [&] { return seeker->net.RoomList().size() == 1; }));
    EXPECT_NE(masters[1]->Log().find("directory: skipped the entry baton:baton:server:bogus"), std::string::npos);

    redis->Kill(SIGKILL);
    // The join comes only after the master has noticed the loss, so it is answered from the
    // remembered view and not from a last good refresh.
    EXPECT_TRUE(masters[1]->LogShows("unreachable")) << masters[1]->Log();
    seeker->net.JoinRandomRoom({{"MapId", "forest"}}, 8);
    ASSERT_TRUE(PumpUntil({seeker.get(), host.get()}, [&] { return seeker->net.InRoom(); }));
    seeker->net.SetPlayerProperties(seeker->net.LocalActorNumber(), {{"Ready", true}});
    EXPECT_TRUE(PumpUntil({seeker.get(), host.get()}, [&] { return host->playerUpdates == 1; }));
}

}  // namespace
}  // namespace server::test
