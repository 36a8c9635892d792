// The network session against a real baton-server process on loopback.

#include "race/NetStandardMode.h"

#include "data/C.h"
#include "data/JsonStringList.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Random.h"
#include "platform/json/JsonRecord.h"
#include "tests/support/net/ServerProcess.h"

#include <set>

namespace baton {
namespace {

using engine::net::NetClient;
using engine::net::Value;
using server::test::PumpFor;
using server::test::PumpUntil;
using server::test::ServerProcess;
using server::test::TestClient;

// The tests below expect two extra cars for each lap after the first: 4 for 3 laps and 18 for 10
// laps. On the airplane map those 4 cars alternate with the plane, which makes 8 entries.
MapConfigsSO Maps() {
    MapConfigsSO maps;
    MapConfig teleport;
    teleport.lapsCount = 3;
    maps.mapConfigs.Set("forest", teleport);
    MapConfig airplane;
    airplane.lapsCount = 3;
    airplane.carSwitchMode = CarSwitchMode::Airplane;
    maps.mapConfigs.Set("canyon", airplane);
    MapConfig longRace;
    longRace.lapsCount = 10;
    maps.mapConfigs.Set("marathon", longRace);
    return maps;
}

// Six cars are enough for the 4 distinct ones of a three-lap map but too few for the 18 of
// "marathon". The plane has its own field and is not in the car list.
CarConfigSO Cars() {
    CarConfigSO cars;
    for (const char* id : {"c0", "c1", "c2", "c3", "c4", "c5"}) cars.carConfigs.emplace_back().id = id;
    cars.planeId = "plane";
    return cars;
}

// One player: the service client (pumped by the test, as the frame loop would) and his session.
struct Player {
    // The session is built on probe.net, so `probe` must stay declared before `mode`: members are
    // constructed in that order and destroyed in reverse.
    explicit Player(uint16_t port) : probe(port), mode(probe.net) {
        mode.Register();
        mode.Connect();
    }
    TestClient probe;  // only its client and its pumping are used here
    NetStandardMode mode;
};

class NetStandardModeTest : public testing::Test {
protected:
    // The player lives on the heap so that its address stays fixed: the tests keep pointers to
    // `probe` while the owning pointer is handed around. Only the new player is pumped here, and
    // the others wait.
    std::unique_ptr<Player> InLobby() {
        auto p = std::make_unique<Player>(server.Port());
        EXPECT_TRUE(PumpUntil({&p->probe}, [&] { return p->mode.InLobby(); }));
        return p;
    }

    /// A new player in a room for `mapId`, pumping `others` meanwhile. With `meets`, his random
    /// join waits until the lobby lists the room `meets` is in: the service lists a new room a few
    /// milliseconds after it is made, and a join before that makes a room of its own.
    std::unique_ptr<Player> InRoomFor(const std::string& mapId, std::vector<TestClient*> others = {},
                                      const TestClient* meets = nullptr) {
        auto p = InLobby();
        others.push_back(&p->probe);
        if (meets) {
            // The player behind `meets` must already be in a room, because the room pointer is
            // dereferenced unchecked.
            const std::string room = meets->net.CurrentRoom()->name;
            EXPECT_TRUE(PumpUntil(others, [&] { return server::test::ListsRoom(p->probe.net, room); }));
        }
        // Joining ends in a room either way, an existing one or a new one made after the join
        // failed. Tests therefore check the room's name or IsMaster to learn which it was.
        p->mode.JoinToRandomRoom(mapId);
        EXPECT_TRUE(PumpUntil(others, [&] { return p->mode.InRoom(); }));
        return p;
    }

    // Declared before the server, so it already captures when the server starts and is destroyed
    // after it.
    engine::LogCapture log;
    ServerProcess server;
};

TEST_F(NetStandardModeTest, FirstRandomJoinFailsAndCreatesTheRoomTheSecondJoins) {
    // No `meets` is given, because there is no room yet and waiting for one would time out.
    auto first = InRoomFor("forest");
    EXPECT_TRUE(log.Contains("Test"));
    EXPECT_TRUE(log.Contains("OnConnectedToMaster"));
    EXPECT_TRUE(log.Contains("OnJoinRandomFailed"));
    EXPECT_TRUE(log.Contains("OnCreatedRoom"));
    EXPECT_TRUE(first->mode.IsMaster());
    const auto* room = first->probe.net.CurrentRoom();
    EXPECT_EQ(room->options.customProperties.at(std::string(C::MapId)), Value("forest"));
    EXPECT_EQ(room->options.maxPlayers, 8);
    EXPECT_EQ(first->mode.roomCustomRoomProperties, room->options.customProperties);

    // The first player's failed join is still in the log and would make the next check fail.
    log.Clear();
    auto second = InRoomFor("forest", {&first->probe}, &first->probe);
    EXPECT_FALSE(log.Contains("OnJoinRandomFailed"));
    EXPECT_EQ(second->probe.net.CurrentRoom()->name, room->name);
    EXPECT_FALSE(second->mode.IsMaster());
    // The first player learns of the newcomer by a message from the server, so both clients are
    // pumped until his count changes.
    ASSERT_TRUE(PumpUntil({&first->probe, &second->probe}, [&] { return first->mode.PlayersInRoom() == 2; }));
    EXPECT_EQ(second->probe.net.CurrentRoom()->players.front().userId, first->probe.net.UserId());
}

TEST_F(NetStandardModeTest, DifferentMapsAndOtherGameVersionsNeverMeet) {
    TestClient oldVersion(server.Port(), "0.9");
    oldVersion.net.Connect();
    ASSERT_TRUE(PumpUntil({&oldVersion}, [&] { return oldVersion.net.IsConnectedAndReady(); }));
    engine::net::RoomOptions options;
    // The room offers the same map under the same lobby key, so the game version is the one thing
    // that can keep "forest" players out of it.
    options.customProperties = {{"MapId", "forest"}};
    options.lobbyKeys = {"MapId"};
    oldVersion.net.CreateRoom(options);
    ASSERT_TRUE(PumpUntil({&oldVersion}, [&] { return oldVersion.net.InRoom(); }));

    auto forest = InRoomFor("forest", {&oldVersion});
    // Neither player passes `meets`, since each is expected to find no match and become master of
    // a room of its own.
    auto desert = InRoomFor("desert", {&oldVersion, &forest->probe});
    EXPECT_TRUE(forest->mode.IsMaster()) << "the 0.9 room must not be joined";
    EXPECT_TRUE(desert->mode.IsMaster());
    EXPECT_NE(forest->probe.net.CurrentRoom()->name, oldVersion.net.CurrentRoom()->name);
    EXPECT_NE(forest->probe.net.CurrentRoom()->name, desert->probe.net.CurrentRoom()->name);
}

TEST_F(NetStandardModeTest, MasterPublishesFourDistinctAddCarsOnAThreeLapTeleportMap) {
    // A fixed seed makes the draw the same in each run.
    engine::Random::Seed(7);
    auto master = InRoomFor("forest");
    auto guest = InRoomFor("forest", {&master->probe}, &master->probe);
    master->mode.SetAdditionalCarsIds("forest", Maps(), Cars());

    // This is a reference to the guest's own view of the room, not a copy, so the property shows
    // up here once pumping delivers it. Reading it from the guest proves that it went through the
    // server.
    const auto& props = guest->probe.net.CurrentRoom()->options.customProperties;
    ASSERT_TRUE(PumpUntil({&master->probe, &guest->probe}, [&] { return props.contains(std::string(C::AddCars)); }));
    const std::string json = props.at(std::string(C::AddCars)).AsString();
    // rfind with position 0 can match only at the start, so this checks the prefix of the JSON.
    EXPECT_EQ(json.rfind(R"({"strings":[)", 0), 0u) << json;
    JsonStringList list;
    ASSERT_TRUE(engine::json::TryRead(json, list));
    EXPECT_EQ(list.strings.size(), 4u);
    // A set drops duplicates, so four entries left mean four different cars.
    EXPECT_EQ(std::set<std::string>(list.strings.begin(), list.strings.end()).size(), 4u);
    for (const std::string& id : list.strings) EXPECT_NE(Cars().Find(id), nullptr) << id;
}

TEST(NetStandardModeDrawTest, AirplaneMapsAlternateThePlaneWithDistinctCars) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::Seed(seed);
        const auto ids = NetStandardMode::DrawAdditionalCarsIds("canyon", Maps(), Cars());
        ASSERT_TRUE(ids);
        ASSERT_EQ(ids->size(), 8u);
        std::set<std::string> cars;
        for (size_t i = 0; i < ids->size(); ++i) {
            // Even positions hold the plane and odd ones a car: plane, car, plane, car and so on.
            // Four insertions that leave four entries in the set mean that no car was drawn twice.
            if (i % 2 == 0)
                EXPECT_EQ((*ids)[i], "plane");
            else
                cars.insert((*ids)[i]);
        }
        EXPECT_EQ(cars.size(), 4u);
        EXPECT_FALSE(cars.contains("plane"));
    }
}

TEST(NetStandardModeDrawTest, AddCarsIsNotDrawnForAnUnknownMapOrTooFewCars) {
    engine::LogCapture log;
    // Both cases give an empty optional rather than a shorter list.
    EXPECT_FALSE(NetStandardMode::DrawAdditionalCarsIds("nowhere", Maps(), Cars()));
    EXPECT_FALSE(NetStandardMode::DrawAdditionalCarsIds("marathon", Maps(), Cars())) << "18 cars needed, 6 there";
    EXPECT_TRUE(log.Contains(engine::log::Level::Error, "marathon"));
}

TEST_F(NetStandardModeTest, PlayerPropertiesAreRefusedOutsideARoomAndReachEveryoneInside) {
    auto lonely = InLobby();
    // In the lobby the call is only logged, and the player stays usable.
    lonely->mode.SetPlayerCustomProperties({"Ready", false});
    EXPECT_TRUE(log.Contains("SetPlayerCar not in room"));

    auto master = InRoomFor("forest");
    auto guest = InRoomFor("forest", {&master->probe}, &master->probe);
    // The arguments are a flat list of keys and values in turn, so one call can carry several
    // pairs, as the one with the name and level does.
    guest->mode.SetPlayerCustomProperties({std::string(C::SelCarSave), R"({"id":"c1"})"});
    guest->mode.SetPlayerCustomProperties({std::string(C::Ready), false});
    guest->mode.SetPlayerCustomProperties({std::string(C::Name), "Bea", std::string(C::Level), 7});
    // A key without a value is logged and adds no property. The master therefore waits for exactly
    // four: SelCarSave, Ready, Name and Level.
    guest->mode.SetPlayerCustomProperties({"Orphan"});

    const int32_t actor = guest->probe.net.LocalActorNumber();
    ASSERT_TRUE(PumpUntil({&master->probe, &guest->probe}, [&] {
        // The player is looked up again on each pass and may not be found yet, hence the null
        // check before his properties are counted.
        const auto* p = master->probe.net.FindPlayer(actor);
        return p && p->properties.size() == 4;
    }));
    const auto& props = master->probe.net.FindPlayer(actor)->properties;
    EXPECT_EQ(props.at("Ready"), Value(false));
    EXPECT_EQ(props.at("Level"), Value(7));
    EXPECT_EQ(props.at("SelCarSave"), Value(R"({"id":"c1"})"));
    EXPECT_TRUE(log.Contains("the last key has no value"));
}

TEST_F(NetStandardModeTest, OnlyTheMasterClosesTheRoomAndTheMasterSwitchesWhenHeLeaves) {
    auto master = InRoomFor("forest");
    auto guest = InRoomFor("forest", {&master->probe}, &master->probe);
    guest->mode.CloseRoom();
    // The guest's request had no effect if a third player still lands in the master's room.
    auto third = InRoomFor("forest", {&master->probe, &guest->probe}, &master->probe);
    EXPECT_EQ(third->probe.net.CurrentRoom()->name, master->probe.net.CurrentRoom()->name);

    master->mode.CloseRoom();
    // The closing gives the test no condition to wait on, so it pumps for a fixed time to let the
    // request reach the server before the next join.
    PumpFor({&master->probe, &guest->probe, &third->probe}, 0.1);
    auto late = InRoomFor("forest", {&master->probe, &guest->probe, &third->probe});
    EXPECT_NE(late->probe.net.CurrentRoom()->name, master->probe.net.CurrentRoom()->name)
        << "a closed room is never joined";

    master->mode.LeaveRoom();
    // The master has left, so the server must name a successor. The list checked below shows that
    // the third player was told of one switch only, to the guest.
    ASSERT_TRUE(PumpUntil({&master->probe, &guest->probe, &third->probe}, [&] { return guest->mode.IsMaster(); }));
    EXPECT_TRUE(log.Contains("OnLeftRoom"));
    EXPECT_EQ(third->probe.masters, std::vector<int32_t>{guest->probe.net.LocalActorNumber()});
    EXPECT_TRUE(PumpUntil({&master->probe}, [&] { return master->mode.InLobby(); }))
        << "back in the lobby after leaving";

    // The checks follow without any pumping, so the session must read as disconnected, with no
    // players, as soon as the call returns.
    guest->mode.Disconnect();
    EXPECT_FALSE(guest->mode.IsConnectedAndReady());
    EXPECT_EQ(guest->mode.PlayersInRoom(), 0);
}

}  // namespace
}  // namespace baton
