// A master serves the lobby and matchmaking from the directory and answers
// with redirects to the game servers, with tickets only they accept.

#include "server/LocalDirectory.h"
#include "server/MasterCore.h"
#include "tests/server/CoreFixture.h"

namespace server::test {
namespace {

// Plays both neighbours of a master: the game servers, by publishing their load and rooms to the
// directory, and the clients, by delivering encoded messages. The tests then read the redirects
// and open the tickets in them.
class MasterCoreTest : public CoreFixture {
protected:
    void SetUp() override { master = std::make_unique<MasterCore>(config, transport, metrics, directory, signer); }

    void Server(const std::string& id, int players, std::vector<DirectoryRoom> rooms = {}) {
        DirectoryUpdate update;
        update.server = {id, "10.0.0." + id.substr(1), 7000, players, 100, 1000, {}};
        update.changed = std::move(rooms);
        directory.Publish(std::move(update));
    }

    // Eight is the player limit, so a room published with 8 players is full.
    static DirectoryRoom Room(const std::string& name, const std::string& map, int players = 1) {
        return {name, "1.0", true, true, players, 8, {{"MapId", Value(map)}}};
    }

    // This method hides the message type of the same name within the class, which is why the
    // message is written with its full namespace below.
    ConnId Hello(const std::string& version = "1.0") {
        const ConnId id = nextId++;
        master->OnConnect(id, "10.9.0." + std::to_string(id) + ":5000", now);
        Deliver(id, engine::net::Hello{kProtocolVersion, config.appId, version});
        return id;
    }

    // Goes through the wire encoding to the master, not to the core of the fixture.
    template <class T>
    void Deliver(ConnId id, const T& message) {
        const Bytes bytes = Encode(message);
        master->OnMessage(id, bytes.data(), bytes.size(), now);
    }

    /// The ticket of the last redirect to `id`, checked as its game server would.
    Ticket TicketOf(ConnId id) {
        TicketRefusal why;
        const auto t = signer.Check(transport.Last<Redirect>(id).ticket, why);
        EXPECT_TRUE(t);
        // An empty ticket lets the caller go on after a failed check. A fatal assertion cannot be
        // used here, since GoogleTest allows those only in functions that return void.
        return t.value_or(Ticket{});
    }

    // The directory and the signer are declared before the master that is built on them, so they
    // are destroyed after it.
    LocalDirectory directory;
    TicketSigner signer{"a secret of the cluster, 32 bytes"};
    std::unique_ptr<MasterCore> master;
};

TEST_F(MasterCoreTest, ACreateGoesToTheLeastLoadedServerAndABurstSpreadsOverAll) {
    Server("g1", 50);
    Server("g2", 10);
    const ConnId id = Hello();
    Deliver(id, CreateRoom{MapRoom("forest")});
    const auto redirect = transport.Last<Redirect>(id);
    EXPECT_EQ(redirect.op, Op::CreateRoom);
    EXPECT_EQ(redirect.host, "10.0.0.2");
    const Ticket t = TicketOf(id);
    EXPECT_EQ(t.serverId, "g2");
    EXPECT_EQ(t.room, redirect.roomName);
    EXPECT_EQ(t.userId, transport.Last<Welcome>(id).userId);
    EXPECT_TRUE(t.create);

    std::map<std::string, int> sent;
    for (int i = 0; i < 60; ++i) {
        const ConnId c = Hello();
        Deliver(c, CreateRoom{MapRoom("forest")});
        sent[TicketOf(c).serverId]++;
    }
    // Until the view is read again, the master counts whom it sent where.
    EXPECT_GT(sent["g1"], 0);
    // The first create made g2 count 11. With 60 more the two hold 50 + 11 + 60 = 121 players, so
    // an even spread ends at 60 and 61: about 10 go to g1 and 50 to g2.
    EXPECT_NEAR(50 + sent["g1"], 10 + 1 + sent["g2"], 1);
}

TEST_F(MasterCoreTest, JoinsByNameAndRandomJoinsFindRoomsOnEveryServer) {
    auto closed = Room("c1", "forest");
    closed.isOpen = false;
    Server("g1", 1, {Room("f1", "forest"), Room("d1", "desert"), closed});
    // Full with 8 of 8 players: a join by name is told so, and the random join further down must
    // pass it over.
    Server("g2", 1, {Room("f2", "forest", 8)});
    const ConnId id = Hello();
    Deliver(id, JoinRoom{"f2"});
    EXPECT_EQ(transport.To<Redirect>(id).size(), 0u);
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::GameFull));
    Deliver(id, JoinRoom{"c1"});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::GameClosed));
    Deliver(id, JoinRoom{"nowhere"});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::GameDoesNotExist));
    Deliver(id, JoinRoom{"d1"});
    EXPECT_EQ(TicketOf(id).serverId, "g1");
    // A join must not carry the right to create: were the room gone by the time the client
    // arrives, the ticket could not bring it back.
    EXPECT_FALSE(TicketOf(id).create);

    Deliver(id, JoinRandom{{{"MapId", "forest"}}, 8});
    EXPECT_EQ(transport.Last<Redirect>(id).roomName, "f1") << "the only open, not full forest room";
    Deliver(id, JoinRandom{{{"MapId", "canyon"}}, 8});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::NoMatchFound));
    // To a client of another game version the room does not exist at all; it is not told that the
    // versions differ.
    const ConnId other = Hello("2.0");
    Deliver(other, JoinRoom{"d1"});
    EXPECT_EQ(transport.Last<OpFailed>(other).code, int32_t(ErrorCode::GameDoesNotExist));
}

// The master counts the guests it has just sent until the directory shows
// them: the seats of those on their way are taken, those of the arrived are
// not taken twice.
TEST_F(MasterCoreTest, GuestsJoiningOneAfterAnotherFillARoomToItsCapacity) {
    // The first round publishes each guest as arrived before the next one asks, the second never
    // updates the directory. Both must come to the same capacity. The room names differ, so guests
    // counted in one round do not weigh on the other.
    for (const bool arriving : {true, false}) {
        const std::string name = arriving ? "arrive" : "onTheWay";
        Server("g1", 1, {Room(name, "forest", 1)});
        for (int guest = 1; guest <= 7; ++guest) {
            const ConnId id = Hello();
            Deliver(id, JoinRoom{name});
            ASSERT_EQ(transport.To<Redirect>(id).size(), 1u) << name << " guest " << guest;
            // Were arrived guests counted twice, the room would seem full too early: after the
            // fourth guest the directory shows 5 players, and 4 more still held as on their way
            // would make 9 of 8.
            if (arriving) Server("g1", 1 + guest, {Room(name, "forest", 1 + guest)});
        }
        // One player from the start and seven guests make eight. In the second round the directory
        // still shows one, so only the master's own count can refuse this join.
        const ConnId late = Hello();
        Deliver(late, JoinRoom{name});
        EXPECT_EQ(transport.Last<OpFailed>(late).code, int32_t(ErrorCode::GameFull)) << name;
    }
}

// Before its game server lists a new room, the master that sent its creator
// there holds it as listed: a friend joins it by name, a second player meets
// the first by random join, the lobby shows it. One never listed is forgotten.
TEST_F(MasterCoreTest, ARoomJustCreatedIsFoundBeforeTheDirectoryListsIt) {
    Server("g1", 0);
    const ConnId creator = Hello();
    Deliver(creator, CreateRoom{MapRoom("forest")});
    const std::string name = transport.Last<Redirect>(creator).roomName;
    const ConnId watcher = Hello();
    Deliver(watcher, JoinLobby{});
    // The lobby list goes out from Tick, so the clock has to move on before the watcher gets one.
    now += 1000;
    master->Tick(now);
    ASSERT_EQ(transport.Last<RoomList>(watcher).rooms.size(), 1u);
    EXPECT_EQ(transport.Last<RoomList>(watcher).rooms[0].name, name);

    const ConnId friendByName = Hello();
    Deliver(friendByName, JoinRoom{name});
    EXPECT_EQ(TicketOf(friendByName).room, name);
    const ConnId stranger = Hello();
    Deliver(stranger, JoinRandom{{{"MapId", "forest"}}, 0});
    EXPECT_EQ(transport.Last<Redirect>(stranger).roomName, name);

    // Now four seconds after the creation, and no server has listed the room, so its name must no
    // longer lead anywhere.
    now += 3000;
    master->Tick(now);
    const ConnId late = Hello();
    Deliver(late, JoinRoom{name});
    EXPECT_EQ(transport.Last<OpFailed>(late).code, int32_t(ErrorCode::GameDoesNotExist));
}

TEST_F(MasterCoreTest, TheLobbyListsTheRoomsOfEveryServerAndADeadOneDropsOut) {
    // The time-to-live of 100 ms runs on the real clock, not on the fixture's, so the test below
    // has to sleep as well as advance now.
    LocalDirectory shortLived(100);
    master = std::make_unique<MasterCore>(config, transport, metrics, shortLived, signer);
    for (const char* id : {"g1", "g2"}) {
        DirectoryUpdate update;
        update.server = {id, "10.0.0.1", 7000, 1, 100, 10, {}};
        update.changed = {Room(std::string("room-") + id, "forest")};
        shortLived.Publish(std::move(update));
    }
    const ConnId watcher = Hello();
    Deliver(watcher, JoinLobby{});
    now += 1000;
    master->Tick(now);
    EXPECT_EQ(transport.Last<RoomList>(watcher).rooms.size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    DirectoryUpdate alive;
    alive.server = {"g1", "10.0.0.1", 7000, 1, 100, 10, {}};
    // The update carries no rooms, yet room-g1 stays listed: an update tells what changed and
    // keeps the server alive, it does not replace the whole list.
    shortLived.Publish(std::move(alive));  // g2 says nothing more: gone after its time-to-live
    now += 1000;
    master->Tick(now);
    ASSERT_EQ(transport.Last<RoomList>(watcher).rooms.size(), 1u);
    EXPECT_EQ(transport.Last<RoomList>(watcher).rooms[0].name, "room-g1");
}

TEST_F(MasterCoreTest, WithoutAGameServerACreateFailsAndRoomOperationsAreNotInARoom) {
    const ConnId id = Hello();
    Deliver(id, CreateRoom{MapRoom("forest")});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::ServerFull));
    Deliver(id, SetPlayerProps{1, {{"Ready", true}}});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::NotInRoom));
    // With a server to go to, the create that follows can fail only for its own sake: 8000 bytes
    // in one property are too much.
    Server("g1", 0);
    auto huge = MapRoom("forest");
    huge.customProperties["Blob"] = std::string(8000, 'x');
    Deliver(id, CreateRoom{huge});
    EXPECT_EQ(transport.Last<OpFailed>(id).code, int32_t(ErrorCode::InvalidRequest));
    EXPECT_TRUE(transport.To<Redirect>(id).empty());
}

}  // namespace
}  // namespace server::test
