#include "tests/server/CoreFixture.h"

#include <map>

namespace server::test {
namespace {

using ServerCoreTest = CoreFixture;

TEST_F(ServerCoreTest, RefusesWrongHandshakesAndClosesTheConnection) {
    struct Case {
        const char* what;
        Hello hello;
    };
    const Case cases[] = {
        {"other protocol", {kProtocolVersion + 1, "baton", "1.0"}},
        {"other app", {kProtocolVersion, "other", "1.0"}},
        {"no game version", {kProtocolVersion, "baton", ""}},
        {"huge game version", {kProtocolVersion, "baton", std::string(100, 'x')}},
    };
    for (const Case& c : cases) {
        const ConnId id = nextId++;
        core->OnConnect(id, "test", now);
        Send(id, c.hello);
        EXPECT_TRUE(transport.To<Welcome>(id).empty()) << c.what;
        EXPECT_EQ(transport.To<Rejected>(id).size(), 1u) << c.what;
        EXPECT_TRUE(transport.closed.contains(id)) << c.what;
    }
}

TEST_F(ServerCoreTest, OperationsBeforeHelloAreMalformedAndSilentConnectionsAreClosed) {
    const ConnId id = nextId++;
    core->OnConnect(id, "test", now);
    Send(id, CreateRoom{MapRoom("m")});
    EXPECT_EQ(core->RoomCount(), 0);
    EXPECT_EQ(metrics.totals.malformed, 1u);
    const ConnId greeted = Connect();
    Advance(config.helloTimeoutMs - 1000);
    EXPECT_FALSE(transport.closed.contains(id));
    Advance(2000);
    EXPECT_TRUE(transport.closed.contains(id));
    EXPECT_FALSE(transport.closed.contains(greeted));
}

TEST_F(ServerCoreTest, RandomJoinPicksOnlyMatchingListedRoomsOfTheSameVersion) {
    auto notListed = MapRoom("forest");
    notListed.lobbyKeys.clear();
    auto invisible = MapRoom("forest");
    invisible.isVisible = false;
    auto closed = MapRoom("forest");
    closed.isOpen = false;
    Host(notListed);
    Host(invisible);
    Host(closed);
    Host(MapRoom("desert"));
    Host(MapRoom("forest", 4));
    Host(MapRoom("forest"), "2.0");
    auto [fullHost, fullRoom] = Host(MapRoom("forest", 1));

    const ConnId seeker = Connect();
    Send(seeker, JoinRandom{{{"MapId", "forest"}}, 8});
    EXPECT_TRUE(transport.To<JoinedRoom>(seeker).empty());
    EXPECT_EQ(transport.Last<OpFailed>(seeker).code, int32_t(ErrorCode::NoMatchFound));

    const auto [host, good] = Host(MapRoom("forest"));
    Send(seeker, JoinRandom{{{"MapId", "forest"}}, 8});
    EXPECT_EQ(transport.Last<JoinedRoom>(seeker).name, good);
}

TEST_F(ServerCoreTest, RandomJoinSpreadsOverMatchingRoomsRatherThanFillingOne) {
    Host(MapRoom("forest"));
    Host(MapRoom("forest"));
    std::map<std::string, int> joins;
    for (int i = 0; i < 12; ++i) {
        const ConnId id = Connect();
        Send(id, JoinRandom{{{"MapId", "forest"}}, 0});
        joins[transport.Last<JoinedRoom>(id).name]++;
        Send(id, LeaveRoom{false});
    }
    // 12 joins all landing in one of two rooms by chance: p = 2^-11
    EXPECT_EQ(joins.size(), 2u);
}

TEST_F(ServerCoreTest, JoinByNameRefusesClosedFullAndOtherVersionRooms) {
    auto [master, room] = Host(MapRoom("forest", 2));
    const ConnId other = Connect("2.0");
    Send(other, JoinRoom{room});
    EXPECT_EQ(transport.Last<OpFailed>(other).code, int32_t(ErrorCode::GameDoesNotExist));

    Guest(room);
    const ConnId third = Guest(room);
    EXPECT_EQ(transport.Last<OpFailed>(third).code, int32_t(ErrorCode::GameFull));

    auto [master2, room2] = Host(MapRoom("forest"));
    Send(master2, CloseRoom{});
    const ConnId late = Guest(room2);
    EXPECT_EQ(transport.Last<OpFailed>(late).code, int32_t(ErrorCode::GameClosed));
}

TEST_F(ServerCoreTest, LateJoinerGetsPropertiesThenCachedObjectsInOrderThenLiveTraffic) {
    auto [master, room] = Host(MapRoom("forest"));
    Send(master, SetPlayerProps{1, {{"Name", "Ann"}}});
    Send(master, SetRoomProps{{{"AddCars", "{\"strings\":[]}"}}});
    Send(master, Instantiate{"car_a", {1, 2, 3}, {}, {true}});
    Send(master, Instantiate{"car_b", {}, {}, {}});
    Send(master, Instantiate{"car_c", {}, {}, {}});
    Send(master, Destroy{2});

    const size_t before = transport.sent.size();
    const ConnId late = Guest(room);
    std::vector<Message> got;
    for (size_t i = before; i < transport.sent.size(); ++i)
        if (transport.sent[i].to == late && !std::holds_alternative<Welcome>(transport.sent[i].message))
            got.push_back(transport.sent[i].message);

    ASSERT_EQ(got.size(), 3u);
    const auto& joined = std::get<JoinedRoom>(got[0]);
    EXPECT_EQ(joined.options.customProperties.at("AddCars"), Value("{\"strings\":[]}"));
    EXPECT_EQ(joined.players.at(0).properties.at("Name"), Value("Ann"));
    EXPECT_EQ(joined.players.at(0).userId, "u1");
    EXPECT_EQ(std::get<Instantiated>(got[1]).model, "car_a");
    EXPECT_EQ(std::get<Instantiated>(got[1]).data, ValueArray{true});
    EXPECT_EQ(std::get<Instantiated>(got[2]).model, "car_c");

    Send(master, StreamOut{1, {1.5f}});
    EXPECT_EQ(transport.Last<StreamIn>(late).viewId, 1);
}

TEST_F(ServerCoreTest, MasterSwitchesToTheLowestRemainingActivePlayer) {
    auto options = MapRoom("forest");
    options.playerTtlMs = 10000;
    auto [first, room] = Host(options);
    const ConnId second = Guest(room);
    const ConnId third = Guest(room);
    const ConnId fourth = Guest(room);

    Send(second, LeaveRoom{true});  // inactive: no longer a candidate
    Send(first, LeaveRoom{false});
    EXPECT_EQ(transport.Last<MasterChanged>(fourth).actorNumber, 3);

    core->OnDisconnect(third, now);
    EXPECT_EQ(transport.Last<MasterChanged>(fourth).actorNumber, 4);
    Send(fourth, SetRoomProps{{{"k", 1}}});
    EXPECT_TRUE(transport.To<OpFailed>(fourth).empty());
}

TEST_F(ServerCoreTest, OnlyTheMasterSetsRoomPropertiesAndClosesTheRoom) {
    auto [master, room] = Host(MapRoom("forest"));
    const ConnId guest = Guest(room);
    Send(guest, SetRoomProps{{{"AddCars", "forged"}}});
    Send(guest, CloseRoom{});
    EXPECT_EQ(transport.To<OpFailed>(guest).size(), 2u);
    EXPECT_TRUE(transport.To<RoomPropsChanged>(master).empty());
    EXPECT_EQ(transport.Last<OpFailed>(guest).code, int32_t(ErrorCode::NotAllowed));

    const ConnId third = Guest(room);
    EXPECT_FALSE(transport.To<JoinedRoom>(third).empty()) << "a non-master's close must not close the room";
}

TEST_F(ServerCoreTest, PlayersSetOnlyTheirOwnProperties) {
    auto [master, room] = Host(MapRoom("forest"));
    const ConnId guest = Guest(room);
    Send(guest, SetPlayerProps{1, {{"Ready", true}}});
    EXPECT_EQ(transport.Last<OpFailed>(guest).code, int32_t(ErrorCode::NotAllowed));
    EXPECT_TRUE(transport.To<PlayerPropsChanged>(master).empty());

    Send(guest, SetPlayerProps{2, {{"Ready", true}}});
    const auto changed = transport.Last<PlayerPropsChanged>(master);
    EXPECT_EQ(changed.actorNumber, 2);
    EXPECT_EQ(changed.changed.at("Ready"), Value(true));
}

// Updates are each under the message limit, but their sum would make the room
// too large for the message a late joiner receives (which clients refuse).
TEST_F(ServerCoreTest, PropertiesThatWouldOutgrowTheJoinMessageAreRefused) {
    auto [master, room] = Host(MapRoom("forest"));
    const std::string big(6000, 'x');
    Send(master, SetPlayerProps{1, {{"a", big}}});
    Send(master, SetPlayerProps{1, {{"b", big}}});
    EXPECT_TRUE(transport.To<OpFailed>(master).empty());
    Send(master, SetPlayerProps{1, {{"c", big}}});
    EXPECT_EQ(transport.Last<OpFailed>(master).code, int32_t(ErrorCode::InvalidRequest));
    Send(master, SetRoomProps{{{"c", big}}});
    EXPECT_EQ(transport.To<OpFailed>(master).size(), 2u);
    EXPECT_EQ(transport.To<PlayerPropsChanged>(master).size(), 2u);

    const ConnId late = Guest(room);
    const auto joined = transport.Last<JoinedRoom>(late);
    EXPECT_EQ(joined.players.at(0).properties.size(), 2u);
    EXPECT_FALSE(joined.options.customProperties.contains("c"));
}

TEST_F(ServerCoreTest, ObjectsAreStreamedCalledAndDestroyedOnlyByTheirOwner) {
    auto [owner, room] = Host(MapRoom("forest"));
    const ConnId other = Guest(room);
    Send(owner, Instantiate{"car", {}, {}, {}});
    const int32_t view = transport.Last<Instantiated>(other).viewId;

    Send(other, StreamOut{view, {Vec3{9, 9, 9}}});
    EXPECT_TRUE(transport.To<StreamIn>(owner).empty());
    Send(other, RpcCall{view, "OnExplode", {}});
    EXPECT_TRUE(transport.To<RpcEvent>(owner).empty());
    Send(other, Destroy{view});
    EXPECT_TRUE(transport.To<Destroyed>(owner).empty());
    EXPECT_EQ(transport.To<OpFailed>(other).size(), 2u);

    Send(owner, RpcCall{view, "OnExplode", {}});
    EXPECT_EQ(transport.Last<RpcEvent>(other).senderActorNumber, 1);
    EXPECT_EQ(transport.To<RpcEvent>(owner).size(), 1u) << "calls reach the sender too";
    Send(owner, StreamOut{view, {Vec3{1, 2, 3}}});
    EXPECT_EQ(transport.Last<StreamIn>(other).serverTimeMs, now);
    EXPECT_TRUE(transport.To<StreamIn>(owner).empty()) << "a stream is not echoed to its writer";
}

TEST_F(ServerCoreTest, RoomCallsCarryTheSenderTheServerSaw) {
    auto [master, room] = Host(MapRoom("forest"));
    const ConnId guest = Guest(room);
    Send(guest, RpcCall{0, "ReceiveGameData", {"u1", "{}"}});
    EXPECT_EQ(transport.Last<RpcEvent>(master).senderActorNumber, 2);
    EXPECT_EQ(transport.Last<RpcEvent>(guest).senderActorNumber, 2);
}

TEST_F(ServerCoreTest, InactivePlayerExpiresWithHisObjectsAndEmptyRoomIsRemoved) {
    config.emptyRoomTtlMs = 500;
    Rebuild();
    auto options = MapRoom("forest");
    options.playerTtlMs = 2000;
    auto [first, room] = Host(options);
    const ConnId second = Guest(room);
    Send(second, Instantiate{"car", {}, {}, {}});

    core->OnDisconnect(second, now);
    EXPECT_TRUE(transport.Last<PlayerLeft>(first).isInactive);
    Advance(1000);
    EXPECT_TRUE(transport.To<Destroyed>(first).empty()) << "an inactive player keeps his objects";
    Advance(1001);
    EXPECT_FALSE(transport.Last<PlayerLeft>(first).isInactive);
    EXPECT_EQ(transport.Last<Destroyed>(first).viewId, 1);

    Send(first, LeaveRoom{false});
    Advance(400);
    EXPECT_EQ(core->RoomCount(), 1);
    Advance(100);
    EXPECT_EQ(core->RoomCount(), 0);
    const ConnId late = Guest(room);
    EXPECT_EQ(transport.Last<OpFailed>(late).code, int32_t(ErrorCode::GameDoesNotExist));
}

TEST_F(ServerCoreTest, LobbyListsOpenVisibleRoomsWithOnlyTheirListedKeys) {
    const ConnId watcher = Connect();
    Send(watcher, JoinLobby{});
    auto options = MapRoom("forest");
    options.customProperties["Secret"] = 1;
    Host(options);
    auto hidden = MapRoom("desert");
    hidden.isVisible = false;
    Host(hidden);
    Advance(1000);
    const auto list = transport.Last<RoomList>(watcher);
    ASSERT_EQ(list.rooms.size(), 1u);
    EXPECT_EQ(list.rooms[0].lobbyProperties, (PropertyTable{{"MapId", "forest"}}));
}

TEST_F(ServerCoreTest, LobbyListIsCutToWhatClientsAccept) {
    const ConnId watcher = Connect();
    Send(watcher, JoinLobby{});
    for (int i = 0; i < 3; ++i) Host(MapRoom(std::string(6000, 'm')));
    Advance(1000);
    EXPECT_EQ(transport.Last<RoomList>(watcher).rooms.size(), 1u);
}

TEST_F(ServerCoreTest, OversizedAndUndecodableMessagesAreCountedThenTheConnectionIsClosed) {
    config.maxMalformed = 3;
    Rebuild();
    const ConnId id = Connect();
    const std::vector<uint8_t> garbage{0xc1, 0x00};
    const std::vector<uint8_t> huge(size_t(config.maxMessageBytes) + 1, 0x90);
    core->OnMessage(id, garbage.data(), garbage.size(), now);
    core->OnMessage(id, huge.data(), huge.size(), now);
    EXPECT_FALSE(transport.closed.contains(id));
    core->OnMessage(id, garbage.data(), garbage.size(), now);
    EXPECT_TRUE(transport.closed.contains(id));
    EXPECT_EQ(metrics.totals.malformed, 3u);
}

TEST_F(ServerCoreTest, RateLimitDropsMessagesAboveTheBurstAndRefillsOverTime) {
    config.messagesPerSecond = 10;
    config.messageBurst = 5;
    Rebuild();
    const ConnId id = Connect();  // the hello takes one token
    for (int i = 0; i < 10; ++i) Send(id, TimeRequest{i});
    EXPECT_EQ(transport.To<TimeReply>(id).size(), 4u);
    EXPECT_EQ(metrics.totals.rateLimited, 6u);
    now += 200;  // two tokens back
    for (int i = 0; i < 5; ++i) Send(id, TimeRequest{i});
    EXPECT_EQ(transport.To<TimeReply>(id).size(), 6u);
}

TEST_F(ServerCoreTest, CapsObjectsPerPlayerAndRoomsPerServer) {
    config.maxObjectsPerPlayer = 2;
    config.maxRooms = 1;
    Rebuild();
    auto [owner, room] = Host(MapRoom("forest"));
    for (int i = 0; i < 3; ++i) Send(owner, Instantiate{"car", {}, {}, {}});
    EXPECT_EQ(transport.To<Instantiated>(owner).size(), 2u);
    const ConnId second = Connect();
    Send(second, CreateRoom{MapRoom("forest")});
    EXPECT_EQ(transport.Last<OpFailed>(second).code, int32_t(ErrorCode::ServerFull));
}

}  // namespace
}  // namespace server::test
