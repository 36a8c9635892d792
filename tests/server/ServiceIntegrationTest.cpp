// Headless clients against a real baton-server process on loopback.

#include "tests/support/net/ServerProcess.h"

namespace server::test {
namespace {

using namespace engine::net;

// The random joins in the version test filter on MapId "forest" and 8 players, the same values a
// room gets here, so change them together. Publishing user ids is what lets the property test
// compare a player's userId as another client sees it.
RoomOptions MapRoom(const std::string& mapId) {
    RoomOptions o;
    o.maxPlayers = 8;
    o.customProperties = {{"MapId", mapId}};
    o.lobbyKeys = {"MapId"};
    o.publishUserId = true;
    return o;
}

class ServiceIntegrationTest : public testing::Test {
protected:
    /// A client connected and in the lobby.
    std::unique_ptr<TestClient> Lobby(const std::string& version = "1.0") {
        auto c = std::make_unique<TestClient>(server.Port(), version);
        // ASSERT_ macros need a function that returns void, so a failed step here is recorded with
        // EXPECT and the client is still returned; later steps may then fail as a consequence.
        EXPECT_TRUE(c->net.Connect());
        EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->net.IsConnectedAndReady(); }));
        c->net.JoinLobby();
        EXPECT_TRUE(PumpUntil({c.get()}, [&] { return c->net.InLobby(); }));
        return c;
    }

    // Brings a new client of version "1.0" into the host's room. The host must already be in a
    // room, since CurrentRoom() is dereferenced, and must have the same version to be found.
    // Guests join one after another, so the first gets actor number 2.
    std::unique_ptr<TestClient> InRoomOf(TestClient& host) {
        auto c = Lobby();
        const std::string room = host.net.CurrentRoom()->name;
        // The name was copied before pumping, so the wait doesn't depend on the host's room
        // object. The host is pumped too, which keeps its connection served while the guest waits
        // for the listing.
        EXPECT_TRUE(PumpUntil({c.get(), &host}, [&] { return ListsRoom(c->net, room); }));
        c->net.JoinRoom(room);
        EXPECT_TRUE(PumpUntil({c.get(), &host}, [&] { return c->net.InRoom(); }));
        return c;
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own server process. The
    // literal actor and object numbers 1 and 2 in the tests depend on that fresh start.
    ServerProcess server;
};

TEST_F(ServiceIntegrationTest, ClientsOfAnotherGameVersionNeverMeet) {
    auto host = Lobby("1.0");
    host->net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->net.InRoom(); }));

    auto other = Lobby("2.0");
    // The filter matches the host's room exactly, which leaves the game version as the reason for
    // the failure.
    other->net.JoinRandomRoom({{"MapId", "forest"}}, 8);
    ASSERT_TRUE(PumpUntil({other.get()}, [&] { return other->Saw("random failed"); }));
    other->net.JoinRoom(host->net.CurrentRoom()->name);
    // A refused join by name is shown by nothing happening, so there is no event to wait for; a
    // fixed 0.2 s gives a wrong join time to show up.
    PumpFor({other.get()}, 0.2);
    EXPECT_FALSE(other->net.InRoom());

    // Control case: the same filter with the host's version gets in, so the room was open and
    // matching all along.
    auto same = Lobby("1.0");
    same->net.JoinRandomRoom({{"MapId", "forest"}}, 8);
    EXPECT_TRUE(PumpUntil({same.get()}, [&] { return same->net.InRoom(); }));
}

TEST_F(ServiceIntegrationTest, PropertiesReachEveryoneAndTheMasterSwitchesWhenHeLeaves) {
    auto host = Lobby();
    host->net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->net.InRoom(); }));
    EXPECT_TRUE(host->Saw("created"));
    EXPECT_TRUE(host->net.IsMasterClient());
    auto second = InRoomOf(*host);
    auto third = InRoomOf(*host);
    std::vector<TestClient*> all{host.get(), second.get(), third.get()};

    // Two different clients make the changes and a third observes them. The wait below covers
    // both, because nothing here fixes which one arrives first.
    second->net.SetPlayerProperties(second->net.LocalActorNumber(), {{"Ready", true}, {"Level", 4}});
    host->net.SetRoomProperties({{"AddCars", R"({"strings":["a"]})"}});
    ASSERT_TRUE(PumpUntil(all, [&] {
        const NetPlayer* p = third->net.FindPlayer(second->net.LocalActorNumber());
        return p && p->properties.contains("Level") &&
               third->net.CurrentRoom()->options.customProperties.contains("AddCars");
    }));
    EXPECT_EQ(third->net.FindPlayer(2)->properties.at("Ready"), Value(true));
    EXPECT_EQ(third->net.FindPlayer(2)->userId, second->net.UserId()) << "the room publishes user ids";

    // The host stays in the pumped list after this call, since the wait further down needs his own
    // "left" callback as well.
    host->net.LeaveRoom(false);
    ASSERT_TRUE(PumpUntil(all, [&] { return second->net.IsMasterClient(); }));
    // Exactly one entry: the third client saw a single switch, to actor 2. The host's earlier
    // mastership is not reported to someone who joined under it.
    EXPECT_EQ(third->masters, std::vector<int32_t>{2});
    ASSERT_TRUE(PumpUntil(all, [&] { return host->Saw("left") && third->net.CurrentRoom()->players.size() == 2; }));
    // Players keep their numbers when someone leaves: the second client moves to the front of the
    // list but is still 2, not 1.
    EXPECT_EQ(third->net.CurrentRoom()->players.front().actorNumber, 2);
}

TEST_F(ServiceIntegrationTest, LateJoinerGetsCachedObjectsAndTheirStreams) {
    auto host = Lobby();
    host->net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->net.InRoom(); }));
    // Object ids follow the order of creation, so car_a is 1 and car_b is 2. Swapping these two
    // calls would break the lookups below.
    host->net.Instantiate("car_a", {1, 0, 2}, {}, {true});
    host->net.Instantiate("car_b", {}, {}, {});
    // Waiting for the later object means the earlier one exists as well, so FindObject(1) can be
    // dereferenced on the next line.
    ASSERT_TRUE(PumpUntil({host.get()}, [&] { return host->net.FindObject(2) != nullptr; }));
    host->net.FindObject(1)->SetStreamWriter([] { return ValueArray{Vec3{5, 6, 7}, 0.5f}; });

    auto late = InRoomOf(*host);
    std::vector<std::string> built;
    // The models are registered after the join on purpose. No pumping happens between here and the
    // check of the built list, so registering a model must itself build the cached objects that
    // were waiting for it.
    late->net.RegisterModel("car_a", [&](NetObject& o) { built.push_back(o.Model()); });
    late->net.RegisterModel("car_b", [&](NetObject& o) { built.push_back(o.Model()); });
    EXPECT_EQ(built, (std::vector<std::string>{"car_a", "car_b"}));
    NetObject* car = late->net.FindObject(1);
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->IsMine());
    EXPECT_EQ(car->InstantiationData(), ValueArray{true});
    EXPECT_EQ(car->Position(), (Vec3{1, 0, 2}));

    ValueArray received;
    int64_t sentAt = 0;
    car->SetStreamReader([&](const ValueArray& v, int64_t t) { received = v, sentAt = t; });
    // Both ends need pumping: the host to run its stream writer, the late client to receive the
    // values and call the reader.
    ASSERT_TRUE(PumpUntil({host.get(), late.get()}, [&] { return !received.empty(); }));
    EXPECT_EQ(received, (ValueArray{Vec3{5, 6, 7}, 0.5f}));
    // both clocks follow the server's; on loopback they agree within a few ms
    EXPECT_NEAR(double(late->net.ServerTimeMs()), double(sentAt), 200.0);
}

TEST_F(ServiceIntegrationTest, ForgedCallsAndPropertyChangesFromOthersAreRejected) {
    auto owner = Lobby();
    owner->net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({owner.get()}, [&] { return owner->net.InRoom(); }));
    auto intruder = InRoomOf(*owner);
    std::vector<TestClient*> both{owner.get(), intruder.get()};
    owner->net.Instantiate("car", {}, {}, {});
    ASSERT_TRUE(PumpUntil(both, [&] { return intruder->net.FindObject(1) != nullptr; }));
    int explosions = 0;
    // The handler sits on the owner's copy, so the count shows what reached the owner and not what
    // the caller did locally.
    owner->net.FindObject(1)->OnRpc("OnExplode", [&](const ValueArray&, int32_t) { explosions++; });
    int32_t roomCallSender = 0;
    owner->net.OnRoomRpc("ReceiveGameData", [&](const ValueArray&, int32_t sender) { roomCallSender = sender; });

    // The next four calls touch things that belong to the owner or the master and must each come
    // back as a failure. The fifth, a room call, is open to the intruder and must arrive.
    intruder->net.FindObject(1)->Rpc("OnExplode");
    intruder->net.SetPlayerProperties(owner->net.LocalActorNumber(), {{"Ready", true}});
    intruder->net.SetRoomProperties({{"MapId", "desert"}});
    intruder->net.Destroy(1);
    intruder->net.RoomRpc("ReceiveGameData", {"u1", "{}"});
    // Four failures account for the four refused calls; a sender other than 0 shows that the
    // permitted one was delivered.
    ASSERT_TRUE(PumpUntil(both, [&] { return intruder->failures.size() == 4 && roomCallSender != 0; }));
    EXPECT_EQ(roomCallSender, intruder->net.LocalActorNumber()) << "the server names the sender";
    // The checks below are mostly about things that must not have happened, so a wrongly forwarded
    // change gets another 0.1 s to reach the owner.
    PumpFor(both, 0.1);
    EXPECT_EQ(explosions, 0);
    EXPECT_EQ(owner->playerUpdates, 0);
    EXPECT_EQ(owner->net.CurrentRoom()->options.customProperties.at("MapId"), Value("forest"));
    EXPECT_NE(owner->net.FindObject(1), nullptr);
    EXPECT_NE(server.Log().find("remote call on another player's object"), std::string::npos);

    // Control case: the same call from the owner does run the handler, so the count of 0 above
    // came from the refusal and not from a handler that doesn't work.
    owner->net.FindObject(1)->Rpc("OnExplode");
    EXPECT_TRUE(PumpUntil(both, [&] { return explosions == 1; }));
}

TEST(ServiceMetricsTest, ServesPlainTextCountersOnLoopback) {
    const uint16_t metricsPort = FreeTcpPort();
    ServerProcess server({"--metrics-port", std::to_string(metricsPort)});
    TestClient client(server.Port());
    client.net.Connect();
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.IsConnectedAndReady(); }));
    client.net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.InRoom(); }));

    // The client leaves the master for the room's game server: until the master has seen that
    // connection close, it still counts two.
    const std::string expected = "rooms 1\nplayers 1\nconnections 1\n";
    std::string page;
    // Up to 100 tries with 20 ms between them give the counters at least 2 s to settle. A failed
    // connect uses up a try and leaves the previous page in place.
    for (int attempt = 0; attempt < 100 && page.find(expected) == std::string::npos; ++attempt) {
        // The client must be served while the page is polled, or its move to the game server and
        // its own connection would stall.
        client.net.Pump();
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(metricsPort);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const char request[] = "GET /metrics HTTP/1.0\r\n\r\n";
            // The size is reduced by one so that the string's terminating zero is not sent.
            send(fd, request, sizeof request - 1, 0);
            char buffer[4096];
            ssize_t n;
            // The reply may come in several pieces, so it is read until recv returns 0, when the
            // server closes, or an error. Clearing first keeps an older page from satisfying the
            // search.
            page.clear();
            while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) page.append(buffer, size_t(n));
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(page.find("200 OK"), std::string::npos) << page;
    EXPECT_NE(page.find(expected), std::string::npos) << page;
    EXPECT_NE(page.find("messages_in_per_second"), std::string::npos);
}

// A phone changing networks or a game loading its track answers nothing for a few seconds: the
// player stays in his room (a silence of 5 s used to drop him).
TEST(ServicePeerTimeoutTest, APlayerSilentForSixSecondsIsStillInHisRoom) {
    ServerProcess server;
    TestClient client(server.Port());
    client.net.Connect();
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.IsConnectedAndReady(); }));
    client.net.CreateRoom(MapRoom("forest"));
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.net.InRoom(); }));

    // The client is not pumped during the sleep, which is what makes it silent.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    client.net.SetPlayerProperties(client.net.LocalActorNumber(), {{"Ready", true}});
    // InRoom() alone could be the client's stale view. An update that comes back proves the server
    // still has the player seated.
    ASSERT_TRUE(PumpUntil({&client}, [&] { return client.playerUpdates == 1; }));
    EXPECT_TRUE(client.net.InRoom());
    EXPECT_EQ(server.Log().find(client.net.UserId() + " left room"), std::string::npos) << server.Log();
}

}  // namespace
}  // namespace server::test
