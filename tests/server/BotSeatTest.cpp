// Bots hold seats only until a person wants one: a room full of bots still takes a person, asks
// the last bot that joined to make room, and lists its persons and bots apart for the lobby.
#include "tests/server/CoreFixture.h"

namespace server::test {
namespace {

class BotSeatTest : public CoreFixture {
protected:
    /// A guest of `room` who marks himself a bot.
    ConnId Bot(const std::string& room) {
        const ConnId id = Guest(room);
        const int32_t actor = transport.Last<JoinedRoom>(id).localActorNumber;
        Send(id, SetPlayerProps{actor, {{kBotKey, true}}});
        return id;
    }
    std::vector<RpcEvent> MakeRoomCalls(ConnId id) const {
        std::vector<RpcEvent> calls;
        for (const RpcEvent& e : transport.To<RpcEvent>(id))
            if (e.method == kBotMakeRoom && e.senderActorNumber == 0) calls.push_back(e);
        return calls;
    }
};

TEST_F(BotSeatTest, APersonJoinsARoomFullOfBotsAndTheLastBotIsAskedToLeave) {
    auto [host, name] = Host(MapRoom("Harbor", 3));
    const ConnId first = Bot(name);
    const ConnId last = Bot(name);

    const ConnId person = Guest(name);
    ASSERT_EQ(transport.To<JoinedRoom>(person).size(), 1u) << "bots' seats are free for a person";
    EXPECT_EQ(MakeRoomCalls(last).size(), 1u);
    EXPECT_TRUE(MakeRoomCalls(first).empty());
    EXPECT_TRUE(MakeRoomCalls(host).empty() && MakeRoomCalls(person).empty()) << "only the bot hears of it";

    // The bot leaves; the next person asks the other bot, never a person.
    Send(last, LeaveRoom{false});
    const ConnId second = Guest(name);
    ASSERT_EQ(transport.To<JoinedRoom>(second).size(), 1u);
    EXPECT_EQ(MakeRoomCalls(first).size(), 1u);
    Send(first, LeaveRoom{false});
    EXPECT_EQ(transport.Last<OpFailed>(Guest(name)).code, static_cast<int32_t>(ErrorCode::GameFull))
        << "persons' seats stay taken";
}

TEST_F(BotSeatTest, ABotAskedOnceIsNotAskedAgainAndAnotherGoesInstead) {
    auto [host, name] = Host(MapRoom("Harbor", 2));
    const ConnId bot = Bot(name);
    Guest(name);
    EXPECT_EQ(MakeRoomCalls(bot).size(), 1u);
    // Nobody else can be asked: the room waits for the bot, and no person is turned out.
    const ConnId third = Guest(name);
    EXPECT_EQ(transport.Last<OpFailed>(third).code, static_cast<int32_t>(ErrorCode::GameFull));
    EXPECT_EQ(MakeRoomCalls(bot).size(), 1u);
}

// The bots of a room wait for its master to start the race: a master who leaves hands the room
// to the next person, never to a bot that joined before him.
TEST_F(BotSeatTest, AMasterWhoLeavesHandsTheRoomToAPersonBeforeAnyBot) {
    auto [host, name] = Host(MapRoom("Harbor", 4));
    const ConnId bot = Bot(name);
    const ConnId person = Guest(name);
    const int32_t personActor = transport.Last<JoinedRoom>(person).localActorNumber;
    Send(host, LeaveRoom{false});
    EXPECT_EQ(transport.Last<MasterChanged>(bot).actorNumber, personActor);
    Send(person, LeaveRoom{false});
    EXPECT_EQ(transport.Last<MasterChanged>(bot).actorNumber, transport.Last<JoinedRoom>(bot).localActorNumber)
        << "with no person left, a bot holds the room until it goes";
}

TEST_F(BotSeatTest, TheLobbyListsPersonsAsPlayersWithTheBotsAndTheFillRequestBeside) {
    const ConnId watcher = Connect();
    Send(watcher, JoinLobby{});
    auto [host, name] = Host(MapRoom("Harbor"));
    Bot(name);
    Bot(name);
    Send(host, SetRoomProps{{{kBotFillKey, 8}}});
    Advance(1000);
    const auto list = transport.Last<RoomList>(watcher);
    ASSERT_EQ(list.rooms.size(), 1u);
    const RoomInfo& info = list.rooms[0];
    EXPECT_EQ(info.playerCount, 1);
    EXPECT_EQ(info.lobbyProperties.at(kBotsKey).AsInteger(), 2);
    EXPECT_EQ(info.lobbyProperties.at(kBotFillKey).AsInteger(), 8);
    // The listed extras are not lobby keys: a random join never matches on them.
    const ConnId seeker = Connect();
    Send(seeker, JoinRandom{{{kBotsKey, 2}}, 0});
    EXPECT_EQ(transport.Last<OpFailed>(seeker).code, static_cast<int32_t>(ErrorCode::NoMatchFound));
}

TEST_F(BotSeatTest, AGuestWhoMarksHimselfABotIsListedAsOneAtOnce) {
    const ConnId watcher = Connect();
    Send(watcher, JoinLobby{});
    auto [host, name] = Host(MapRoom("Harbor"));
    const ConnId guest = Guest(name);
    Advance(1000);
    ASSERT_EQ(transport.Last<RoomList>(watcher).rooms.at(0).playerCount, 2);
    Send(guest, SetPlayerProps{transport.Last<JoinedRoom>(guest).localActorNumber, {{kBotKey, true}}});
    Advance(1000);
    const RoomInfo info = transport.Last<RoomList>(watcher).rooms.at(0);
    EXPECT_EQ(info.playerCount, 1);
    ASSERT_TRUE(info.lobbyProperties.contains(kBotsKey));
    EXPECT_EQ(info.lobbyProperties.at(kBotsKey).AsInteger(), 1);
}

}  // namespace
}  // namespace server::test
