/*
 * Puts a server core through its rules in memory: messages go in as if from clients, a recording
 * transport keeps what each connection was sent and which ones were closed, and time moves only
 * when a test moves it. Most tests connect a host, who creates a room and is its first master, and
 * guests who join it by name, then send a request and look at what the others received. Players
 * are numbered from 1 in the order they join, and the tests rely on that. One that changes the
 * configuration calls Rebuild before it connects anyone, so that the core under test is made with
 * the new limits.
 */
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
    // Each case spoils one field of a hello that would otherwise be accepted.
    const Case cases[] = {
        {"other protocol", {kProtocolVersion + 1, "baton", "1.0"}},
        {"other app", {kProtocolVersion, "other", "1.0"}},
        {"no game version", {kProtocolVersion, "baton", ""}},
        {"huge game version", {kProtocolVersion, "baton", std::string(100, 'x')}},
    };
    for (const Case& c : cases) {
        // A new connection for each case, since the refusal closes the one before.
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
    // One second short of the time-out the silent connection is still open; the next step takes it
    // one second past. The connection that said hello is as old but must survive.
    Advance(config.helloTimeoutMs - 1000);
    EXPECT_FALSE(transport.closed.contains(id));
    Advance(2000);
    EXPECT_TRUE(transport.closed.contains(id));
    EXPECT_FALSE(transport.closed.contains(greeted));
}

TEST_F(ServerCoreTest, RandomJoinPicksOnlyMatchingListedRoomsOfTheSameVersion) {
    auto notListed = MapRoom("forest");
    // Without lobby keys the map is not offered for matching, so the room cannot be found by it
    // although its properties say "forest".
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
    // The host alone fills a room for one.
    auto [fullHost, fullRoom] = Host(MapRoom("forest", 1));

    const ConnId seeker = Connect();
    Send(seeker, JoinRandom{{{"MapId", "forest"}}, 8});
    EXPECT_TRUE(transport.To<JoinedRoom>(seeker).empty());
    EXPECT_EQ(transport.Last<OpFailed>(seeker).code, int32_t(ErrorCode::NoMatchFound));

    // Now one room meets every condition, and the same request must find it among all those that
    // do not.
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
        // A 0 as the player limit asks for no particular size; the test before asks for 8.
        Send(id, JoinRandom{{{"MapId", "forest"}}, 0});
        joins[transport.Last<JoinedRoom>(id).name]++;
        // Leaving at once puts the rooms back to one player each, so every join chooses between
        // the same two.
        Send(id, LeaveRoom{false});
    }
    // 12 joins all landing in one of two rooms by chance: p = 2^-11
    EXPECT_EQ(joins.size(), 2u);
}

TEST_F(ServerCoreTest, JoinByNameRefusesClosedFullAndOtherVersionRooms) {
    auto [master, room] = Host(MapRoom("forest", 2));
    // A client of another version learns only that there is no such room, even though it has a
    // free seat at this point.
    const ConnId other = Connect("2.0");
    Send(other, JoinRoom{room});
    EXPECT_EQ(transport.Last<OpFailed>(other).code, int32_t(ErrorCode::GameDoesNotExist));

    // With the host this makes two of two, so the next guest is the first one too many.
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
    // Objects are numbered from 1 in the order they are made, so this is car_b. The late joiner
    // must hear neither of it nor of its end.
    Send(master, Destroy{2});

    // Marks where the record stands before the guest connects, so that only what came with the
    // join is looked at. The Welcome is left out below, because it answers the hello and not the
    // join.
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

    // The stream arrives after the cached objects, so the joiner already knows the object it
    // belongs to.
    Send(master, StreamOut{1, {1.5f}});
    EXPECT_EQ(transport.Last<StreamIn>(late).viewId, 1);
}

TEST_F(ServerCoreTest, MasterSwitchesToTheLowestRemainingActivePlayer) {
    auto options = MapRoom("forest");
    // With a time to live a player can leave and keep his seat as inactive, which the leave with
    // true below makes use of.
    options.playerTtlMs = 10000;
    auto [first, room] = Host(options);
    const ConnId second = Guest(room);
    const ConnId third = Guest(room);
    const ConnId fourth = Guest(room);

    Send(second, LeaveRoom{true});  // inactive: no longer a candidate
    // Number 2 is the lowest left but inactive, so the title goes to 3.
    Send(first, LeaveRoom{false});
    EXPECT_EQ(transport.Last<MasterChanged>(fourth).actorNumber, 3);

    // Losing the connection counts as well as leaving: 3 becomes inactive and 4 is the last one
    // active.
    core->OnDisconnect(third, now);
    EXPECT_EQ(transport.Last<MasterChanged>(fourth).actorNumber, 4);
    // Only a master may set room properties, so no failure here shows that the right moved along
    // with the title.
    Send(fourth, SetRoomProps{{{"k", 1}}});
    EXPECT_TRUE(transport.To<OpFailed>(fourth).empty());
}

TEST_F(ServerCoreTest, OnlyTheMasterSetsRoomPropertiesAndClosesTheRoom) {
    auto [master, room] = Host(MapRoom("forest"));
    const ConnId guest = Guest(room);
    Send(guest, SetRoomProps{{{"AddCars", "forged"}}});
    Send(guest, CloseRoom{});
    // One failure for each of the two requests: a refusal is answered, not dropped, while the
    // master hears nothing of the attempt.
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

    // The guest joined second, so 2 is his own number. The same change refused for player 1 goes
    // through for him.
    Send(guest, SetPlayerProps{2, {{"Ready", true}}});
    const auto changed = transport.Last<PlayerPropsChanged>(master);
    EXPECT_EQ(changed.actorNumber, 2);
    EXPECT_EQ(changed.changed.at("Ready"), Value(true));
}

// A joiner gets the whole room in one message, which clients refuse above
// kMaxMessageBytes: the room and every seat have a share of it. Here the room
// and each of eight players fill theirs to the last byte accepted, and every
// one of them still gets a JoinedRoom he can read (the recording transport
// decodes each under the clients' limit).
TEST_F(ServerCoreTest, AFullRoomWithPropertiesAtTheirLimitsIsJoinableUpToItsCapacity) {
    auto [master, room] = Host(MapRoom("forest"));
    // Finds by halving how long a text the property may hold, and leaves it that long. A length
    // counts as refused when the number of OpFailed messages grew. Every probe writes the same
    // key, so it replaces the one before and does not add to it. The message limit itself is a
    // sure upper bound, since name and framing need bytes too.
    const auto fill = [&](ConnId id, const auto& update) {
        size_t accepted = 0, refused = kMaxMessageBytes;
        // Everything up to accepted went through and refused did not; the loop ends when they are
        // neighbours. With a true limit of 3 and a start of 0 and 8, it tries 4 (refused), 2 and 3
        // (accepted) and stops at 3 and 4.
        while (accepted + 1 < refused) {
            const size_t size = (accepted + refused) / 2;
            const size_t failures = transport.To<OpFailed>(id).size();
            Send(id, update(std::string(size, 'x')));
            (transport.To<OpFailed>(id).size() == failures ? accepted : refused) = size;
        }
        Send(id, update(std::string(accepted, 'x')));
        return accepted;
    };
    EXPECT_GT(fill(master, [](std::string v) { return SetRoomProps{{{"Blob", std::move(v)}}}; }), 3000u);
    // Each player fills his share before the next one joins, so the joins get heavier: the eighth
    // receives the room's properties and seven full shares.
    for (int32_t actor = 1; actor <= 8; ++actor) {
        const ConnId id = actor == 1 ? master : Guest(room);
        ASSERT_EQ(transport.To<JoinedRoom>(id).size(), 1u) << "player " << actor;
        const size_t share = fill(id, [&](std::string v) {
            return SetPlayerProps{actor, {{"SelCarSave", std::move(v)}}};
        });
        EXPECT_GT(share, 1000u) << "room enough for a car's record";
    }
    // The ninth is refused for want of a seat, not for the size of the room.
    EXPECT_EQ(transport.Last<OpFailed>(Guest(room)).code, int32_t(ErrorCode::GameFull));
}

// One player fills his own share; another's "Ready" still goes through.
TEST_F(ServerCoreTest, APlayerAtHisPropertyShareCannotBlockAnothersReady) {
    auto [hog, room] = Host(MapRoom("forest"));
    const ConnId honest = Guest(room);
    // A different key each time, so the values add up to about 40000 bytes where a repeated key
    // would only be replaced.
    for (int i = 0; i < 40; ++i) Send(hog, SetPlayerProps{1, {{"k" + std::to_string(i), std::string(1000, 'x')}}});
    ASSERT_FALSE(transport.To<OpFailed>(hog).empty()) << "the hog reached his share";
    Send(honest, SetPlayerProps{2, {{"Ready", true}}});
    EXPECT_TRUE(transport.To<OpFailed>(honest).empty());
    EXPECT_EQ(transport.Last<PlayerPropsChanged>(hog).changed.at("Ready"), Value(true));
}

// A client that reconnects after every burst gets no fresh allowance: over
// two seconds the room hears no more of its streams than one connection may
// send in that time, and it joins no more often than its address may connect.
TEST_F(ServerCoreTest, AReconnectingFlooderDeliversNoMoreThanOneConnectionsAllowance) {
    auto [honest, room] = Host(MapRoom("forest"));
    const int64_t start = now;
    // Rounds are 40 ms apart, so there are some 50 of them in the two seconds. Were each
    // connection given a fresh burst, up to 50 times 400 streams could reach the room.
    for (int round = 0; now - start < 2000; ++round) {
        // The port changes each time and the address stays, as with a real client that reconnects.
        // The limits have to hold for the address, or a new port would be enough to escape them.
        const ConnId flooder = Connect("1.0", "203.0.113.7:" + std::to_string(40000 + round));
        Send(flooder, JoinRoom{room});
        Send(flooder, Instantiate{"car", {}, {}, {}});
        // Loops over what was recorded because there may be nothing: once connecting or joining is
        // refused, no object is made and no stream is sent.
        for (const Instantiated& car : transport.To<Instantiated>(flooder))
            for (int i = 0; i < 400; ++i) Send(flooder, StreamOut{car.viewId, {1.0f}});
        core->OnDisconnect(flooder, now);
        Advance(40);
    }
    // What a single connection could send in the same time: the burst it starts with and two
    // seconds of refill.
    const double allowance = config.messageBurst + config.messagesPerSecond * 2.0;
    EXPECT_LE(double(transport.To<StreamIn>(honest).size()), allowance);
    EXPECT_LE(transport.To<PlayerJoined>(honest).size(), size_t(config.connectBurstPerAddress + 2));
    EXPECT_GT(metrics.totals.addressLimited, 0u);
}

TEST_F(ServerCoreTest, ObjectsAreStreamedCalledAndDestroyedOnlyByTheirOwner) {
    auto [owner, room] = Host(MapRoom("forest"));
    const ConnId other = Guest(room);
    Send(owner, Instantiate{"car", {}, {}, {}});
    const int32_t view = transport.Last<Instantiated>(other).viewId;

    // A stream for someone else's object is dropped without an answer, whereas the call and the
    // destroy below are each answered with a failure, hence the two counted at the end.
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
    // The time in a stream is the server's clock when it came in, not something the writer
    // supplies.
    EXPECT_EQ(transport.Last<StreamIn>(other).serverTimeMs, now);
    EXPECT_TRUE(transport.To<StreamIn>(owner).empty()) << "a stream is not echoed to its writer";
}

TEST_F(ServerCoreTest, RoomCallsCarryTheSenderTheServerSaw) {
    auto [master, room] = Host(MapRoom("forest"));
    const ConnId guest = Guest(room);
    // View 0 addresses the room instead of an object, so anyone in it may call. The first argument
    // names the user id of player 1, but the event still says 2: receivers can go by the sender
    // number whatever the arguments claim.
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

    // The first PlayerLeft marks him as inactive only; a second one, no longer inactive, follows
    // when his time runs out.
    core->OnDisconnect(second, now);
    EXPECT_TRUE(transport.Last<PlayerLeft>(first).isInactive);
    Advance(1000);
    EXPECT_TRUE(transport.To<Destroyed>(first).empty()) << "an inactive player keeps his objects";
    // Altogether 2001 ms, just past his 2000. His car goes with him, and the room is told of both.
    Advance(1001);
    EXPECT_FALSE(transport.Last<PlayerLeft>(first).isInactive);
    EXPECT_EQ(transport.Last<Destroyed>(first).viewId, 1);

    Send(first, LeaveRoom{false});
    // The empty room is kept for 500 ms: after 400 it is still there, after 100 more it is gone
    // and its name leads nowhere.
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
    // Not among the keys listed for the lobby, so it may be known inside the room but must not
    // show in the list.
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
    // Each room brings 3000 bytes of map name, 18000 in all, more than a client takes in one
    // message. Three fit and the rest are left out, so the watcher gets a shorter list and not one
    // he has to refuse.
    for (int i = 0; i < 6; ++i) Host(MapRoom(std::string(3000, 'm')));
    Advance(1000);
    EXPECT_EQ(transport.Last<RoomList>(watcher).rooms.size(), 3u);
}

TEST_F(ServerCoreTest, OversizedAndUndecodableMessagesAreCountedThenTheConnectionIsClosed) {
    config.maxMalformed = 3;
    Rebuild();
    const ConnId id = Connect();
    const std::vector<uint8_t> garbage{0xc1, 0x00};
    // One byte above the configured limit.
    const std::vector<uint8_t> huge(size_t(config.maxMessageBytes) + 1, 0x90);
    core->OnMessage(id, garbage.data(), garbage.size(), now);
    core->OnMessage(id, huge.data(), huge.size(), now);
    // Two bad messages are still below the limit of three. The oversized one counts like one that
    // cannot be decoded, and the third closes the connection.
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
    // Five tokens less the one for the hello leave four replies; the other six of the ten requests
    // are dropped and counted.
    EXPECT_EQ(transport.To<TimeReply>(id).size(), 4u);
    EXPECT_EQ(metrics.totals.rateLimited, 6u);
    now += 200;  // two tokens back
    // At ten a second, 200 ms give two tokens, so two of these five are answered and the total
    // goes from four to six.
    for (int i = 0; i < 5; ++i) Send(id, TimeRequest{i});
    EXPECT_EQ(transport.To<TimeReply>(id).size(), 6u);
}

TEST_F(ServerCoreTest, CapsObjectsPerPlayerAndRoomsPerServer) {
    config.maxObjectsPerPlayer = 2;
    config.maxRooms = 1;
    Rebuild();
    auto [owner, room] = Host(MapRoom("forest"));
    // The third is above the limit of two and makes no object, so the owner hears of two.
    for (int i = 0; i < 3; ++i) Send(owner, Instantiate{"car", {}, {}, {}});
    EXPECT_EQ(transport.To<Instantiated>(owner).size(), 2u);
    const ConnId second = Connect();
    // The one room allowed is taken by the host, so the create fails although this player has none
    // of his own.
    Send(second, CreateRoom{MapRoom("forest")});
    EXPECT_EQ(transport.Last<OpFailed>(second).code, int32_t(ErrorCode::ServerFull));
}

}  // namespace
}  // namespace server::test
