// The online track choice against a real baton-server on loopback: players choosing the same
// track meet in one room and both enter it, the master holding the room open first; a search
// can be cancelled, also before its room is joined; closing the window ends everything.
#include <optional>

#include "data/C.h"
#include "data/GameState.h"
#include "data/JsonStringList.h"
#include "platform/core/Time.h"
#include "platform/json/JsonRecord.h"
#include "platform/net/protocol/BotKeys.h"
#include "platform/ui/Image.h"
#include "tests/race/choice/ChoiceClient.h"
#include "tests/support/menus/MenuTestFixture.h"
#include "tests/support/net/ServerProcess.h"

namespace baton::test {
namespace {

using engine::net::Value;
using server::test::ServerProcess;

constexpr const char* kPopup = "MapSelectStandard/WaitPopup/Dialog/";

class MatchmakingTest : public MenuTest {
protected:
    MatchmakingTest() {
        catalogues.Load(ContentCatalogues::DefaultContentDir());
        PlayerSave& p = LoadProfile();
        CarSave car;
        car.id = catalogues.carConfigSo.carConfigs.at(1).id;
        car.levels.speed = 2;
        p.cars.push_back(car);
        p.SetSelectedCarId(car.id);
        p.SetTotalXp(700);
        p.SavePlayer();
    }

    /// A player on the standard track choice with Harbor chosen, once start can be pressed.
    ChoiceClient& Ready(std::optional<ChoiceClient>& slot, const char* name) {
        slot.emplace(name, catalogues, server.Port());
        ChoiceClient& c = *slot;
        c.AddTrackScene("Harbor");
        c.manager->Open(WindowID::MapSelectStandard, true);
        EXPECT_FALSE(c.CanStart()) << "not in the lobby and no track yet";
        c.Standard()->OnSelectMap("Harbor");
        EXPECT_TRUE(RunUntil({&c}, [&] { return c.CanStart(); })) << "start once the lobby is reached";
        return c;
    }
    /// Whether `c` is in a room and its own four properties are there.
    static bool Published(const ChoiceClient& c) {
        const auto* me = c.net.LocalPlayer();
        return me && me->properties.size() == 4;
    }
    /// Whether the lobby `c` is in lists the room `roomName`.
    static bool Lists(const ChoiceClient& c, const std::string& roomName) {
        return server::test::ListsRoom(c.net, roomName);
    }
    static const engine::net::PropertyTable& PropertiesOf(const ChoiceClient& viewer, const ChoiceClient& player) {
        return viewer.net.FindPlayer(player.net.LocalActorNumber())->properties;
    }

    ServerProcess server;
    ContentCatalogues catalogues;
    std::optional<ChoiceClient> first, second;
};

TEST_F(MatchmakingTest, TwoPlayersChoosingTheSameTrackMeetInOneRoomAndBothEnterIt) {
    ChoiceClient& ann = Ready(first, "Ann");
    ChoiceClient& bob = Ready(second, "Bob");
    PlayerSave::Instance()->name = "Ann";
    ann.Standard()->OnStartClick();
    ASSERT_TRUE(RunUntil({&ann}, [&] { return Published(ann); }, {&bob}));
    EXPECT_TRUE(ann.Net().IsMaster()) << "nobody had a room for the track: Ann made it";

    // Ann's game waits (only its connection is served) while Bob joins, so Bob joins before
    // her hold ends however slowly the machine runs.
    // A room is found once the service lists it: wait for that, not for a lucky moment.
    ASSERT_TRUE(RunUntil({}, [&] { return Lists(bob, ann.net.CurrentRoom()->name); }, {&ann, &bob}));
    PlayerSave::Instance()->name = "Bob";
    bob.Standard()->OnStartClick();
    ASSERT_TRUE(RunUntil({&bob}, [&] { return bob.loads["Harbor"] == 1; }, {&ann}));
    EXPECT_EQ(bob.net.CurrentRoom()->name, ann.net.CurrentRoom()->name);
    EXPECT_FALSE(bob.Net().IsMaster());
    EXPECT_EQ(GameState::gameState, GameState::State::Standard);

    ASSERT_TRUE(RunUntil({&ann}, [&] { return ann.loads["Harbor"] == 1; }, {&bob}));
    EXPECT_TRUE(ann.net.InRoom() && bob.net.InRoom()) << "the connection outlives the menu for the race";
    ASSERT_TRUE(
        RunUntil({}, [&] { return ann.net.CurrentRoom()->players.size() == 2 && Published(bob); }, {&ann, &bob}));
    const auto& bobsProps = PropertiesOf(ann, bob);
    EXPECT_EQ(bobsProps.at(std::string(C::Name)), Value("Bob"));
    EXPECT_EQ(bobsProps.at(std::string(C::Ready)), Value(false));
    EXPECT_EQ(bobsProps.at(std::string(C::Level)), Value(PlayerSave::Instance()->Level()));
    CarSave raced;
    ASSERT_TRUE(engine::json::TryRead(bobsProps.at(std::string(C::SelCarSave)).AsString(), raced));
    EXPECT_EQ(raced.id, catalogues.carConfigSo.carConfigs.at(1).id);
    EXPECT_EQ(raced.levels.speed, 2);
    EXPECT_EQ(PropertiesOf(bob, ann).at(std::string(C::Name)), Value("Ann"));

    JsonStringList addCars;
    const auto& room = bob.net.CurrentRoom()->options.customProperties;
    ASSERT_TRUE(engine::json::TryRead(room.at(std::string(C::AddCars)).AsString(), addCars));
    EXPECT_EQ(addCars.strings.size(), 4u) << "Harbor: 3 laps, five legs, four car changes";
}

TEST_F(MatchmakingTest, ALonePlayerHoldsTheRoomThroughTheFillWaitAsksForBotsThenClosesItAndEnters) {
    ChoiceClient& ann = Ready(first, "Ann");
    ann.Standard()->OnStartClick();
    EXPECT_TRUE(driver.IsVisible(std::string("Ann/") + kPopup + "Cancel"));
    EXPECT_EQ(driver.Text(std::string("Ann/") + kPopup + "Players"), "0") << "no room yet";
    // The holds count from the frame the room is joined; the echo of Ann's properties comes
    // later, by as many frames as the machine is slow.
    ASSERT_TRUE(RunUntil({&ann}, [&] { return ann.net.InRoom(); }));
    const double joined = engine::Time::TimeSeconds();
    const auto& roomProps = ann.net.CurrentRoom()->options.customProperties;

    ann.loop.RunFor(3.0);
    EXPECT_EQ(driver.Text(std::string("Ann/") + kPopup + "Players"), "1");
    EXPECT_EQ(driver.Text(std::string("Ann/") + kPopup + "Status"), "Waiting for players: race starts in 8 s");
    const float filled = driver.Find<engine::ui::Image>(std::string("Ann/") + kPopup + "Bar/Fill")->FillAmount();
    EXPECT_NEAR(filled, 2.5f / 10.0f, 0.02f) << "0.5 s as a joiner would, then 2.5 s of the 10 s fill wait";
    EXPECT_FALSE(roomProps.contains(engine::net::kBotFillKey)) << "people first";

    ann.loop.RunFor(8.0);
    // The request comes back from the service; meanwhile only Ann's connection is served.
    ASSERT_TRUE(RunUntil({}, [&] { return roomProps.contains(engine::net::kBotFillKey); }, {&ann}))
        << "not full after the fill wait: bots are asked for";
    EXPECT_EQ(roomProps.at(engine::net::kBotFillKey), Value(8));
    EXPECT_EQ(driver.Text(std::string("Ann/") + kPopup + "Status"), "Bots are joining: race starts in 4 s");
    EXPECT_EQ(ann.loads["Harbor"], 0);

    ASSERT_TRUE(ann.loop.RunUntil([&] { return ann.loads["Harbor"] == 1; }, 5.0));
    ann.net.Pump();  // the close goes out with the frame, as the game's pump would send it
    // Game time, not wall time: 0.5 s as a joiner would, the 10 s fill wait, 4 s for the bots.
    EXPECT_NEAR(engine::Time::TimeSeconds() - joined, 14.5, 0.05);
    EXPECT_EQ(GameState::gameState, GameState::State::Standard);

    // A closed room is never joined: a later player for the same track opens a new one.
    std::optional<ChoiceClient> late;
    ChoiceClient& cid = Ready(late, "Cid");
    cid.Standard()->OnStartClick();
    ASSERT_TRUE(RunUntil({&cid}, [&] { return Published(cid); }, {&ann}));
    EXPECT_NE(cid.net.CurrentRoom()->name, ann.net.CurrentRoom()->name);
    EXPECT_TRUE(cid.Net().IsMaster());
}

TEST_F(MatchmakingTest, CancellingASearchLeavesItsRoomEvenOneJoinedAfterTheCancel) {
    ChoiceClient& ann = Ready(first, "Ann");
    ASSERT_TRUE(driver.Click("Ann/MapSelectStandard/Panel/Start"));
    // Cancelled before the service answered the join: the room it lands in is left again.
    ASSERT_TRUE(driver.Click(std::string("Ann/") + kPopup + "Cancel"));
    EXPECT_FALSE(driver.IsVisible(std::string("Ann/") + kPopup + "Cancel"));
    ASSERT_TRUE(RunUntil({&ann}, [&] { return log.Contains("OnLeftRoom") && ann.CanStart(); }));
    EXPECT_FALSE(ann.net.InRoom());

    ASSERT_TRUE(driver.Click("Ann/MapSelectStandard/Panel/Start"));
    ASSERT_TRUE(RunUntil({&ann}, [&] { return Published(ann); }));
    ASSERT_TRUE(driver.Click(std::string("Ann/") + kPopup + "Cancel"));
    EXPECT_FALSE(ann.CanStart()) << "not before the lobby is back";
    ASSERT_TRUE(RunUntil({&ann}, [&] { return !ann.net.InRoom() && ann.CanStart(); }));
    ann.loop.RunFor(7.0);
    EXPECT_EQ(ann.loads["Harbor"], 0) << "a cancelled search never enters the track";
    EXPECT_TRUE(driver.IsVisible("Ann/MapSelectStandard/Panel/Start"));
}

TEST_F(MatchmakingTest, ClosingTheWindowDuringTheHoldStopsTheSearchAndDisconnects) {
    ChoiceClient& ann = Ready(first, "Ann");
    ann.Standard()->OnStartClick();
    ASSERT_TRUE(RunUntil({&ann}, [&] { return Published(ann); }));
    ann.loop.RunFor(1.0);
    ann.manager->Back();
    EXPECT_TRUE(driver.IsVisible("Ann/RaceMode/Panel/Standard"));
    EXPECT_FALSE(driver.IsVisible(std::string("Ann/") + kPopup + "Cancel"));
    EXPECT_FALSE(ann.net.IsConnected());
    ann.loop.RunFor(7.0);
    EXPECT_EQ(ann.loads["Harbor"], 0);
}

}  // namespace
}  // namespace baton::test
