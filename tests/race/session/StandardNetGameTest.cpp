// The race session without a network: a fake room service answers at once, the car models
// are the content's, and line crossings are reported the way the local car reports them.
#include "race/session/StandardNetGame.h"

#include <gtest/gtest.h>

#include "menus/framework/WindowManager.h"
#include "platform/physics/Rigidbody.h"
#include "race/CountdownController.h"
#include "race/NetSettings.h"
#include "race/windows/RaceFinishWindow.h"
#include "tests/race/session/RaceSessionFixture.h"
#include "vehicles/input/IVehicle.h"

namespace baton::test {
namespace {

using Phase = StandardNetGame::Phase;

// A test fills the fake room, lets the session run up to a phase, reports line crossings and then
// reads what the session left behind: the cars in `network.created`, the messages in
// `network.sent` and the players' records. Other players have to be added before StartRace, which
// carries the session through to Racing in one go.
class StandardNetGameTest : public RaceSessionTest {
protected:
    /// The local player "u1" in Pebble, alone unless `others` join first.
    void StartRace(const std::string& mapId, const std::vector<std::string>& addCars) {
        network.AddPlayer(1, "u1", "Pebble", "Ann", 4);
        network.SetAddCars(addCars);
        AddSession(mapId);
        // The room is filled before the session is added, so the session finds the player and the
        // extra cars when it runs.
        ASSERT_TRUE(RunUntilPhase(Phase::Racing));
    }

    /// The local car crosses a line of `mode` whose spawn node is `node`.
    void Cross(FinishMode mode, engine::Transform& node) {
        // The car is dereferenced on the next line. A failed ASSERT returns from this helper only;
        // the calling test runs on with the failure recorded.
        ASSERT_NE(LocalCar(), nullptr);
        session->OnLapFinish("u1", mode, node, *LocalCar());
        // One frame lets the session act on the crossing before the caller looks at the result.
        world.RunFrames(1);
    }

    // Keeps the order of creation, so one comparison checks which cars came, how many and in what
    // order.
    std::vector<std::string> CreatedModels() const {
        std::vector<std::string> models;
        for (const auto& c : network.created) models.push_back(c.model);
        return models;
    }
};

// With the player's own car these make five cars, one for each of the five crossings of a race.
const std::vector<std::string> kFourCars = {"Sparrow", "Mule", "Goliath", "Drifter"};

TEST_F(StandardNetGameTest, LonePlayerIsReadyStartsAtHisSpawnPointAndIsFirst) {
    StartRace("Harbor", kFourCars);
    EXPECT_TRUE(network.Player(1)->properties.at("Ready").AsBool());
    ASSERT_EQ(network.created.size(), 1u);
    EXPECT_EQ(network.created[0].model, "Pebble");
    EXPECT_TRUE(network.created[0].data.empty()) << "the first car is no car change";
    EXPECT_EQ(network.created[0].position, spawns[0]->GetTransform().Position());
    EXPECT_EQ(network.models.size(), 5u) << "own car and the four extra cars, once each";
    EXPECT_TRUE(keyboard->IsInteractable());
    EXPECT_EQ(keyboard->Target(), LocalCar()->Vehicle());
    EXPECT_EQ(session->Records().PlaceOf("u1"), 1);
    EXPECT_EQ(Record("u1")->name, "Ann");
    EXPECT_EQ(Record("u1")->level, 4);
    EXPECT_TRUE(log.Contains("player.UserId u1"));
    EXPECT_TRUE(log.Contains("addCarIds count: 4"));
}

// The own car is created at the start, crossings one to four each bring the next extra car, and
// the fifth ends the race without a new one. That gives five cars, five lap times and five sent
// records.
TEST_F(StandardNetGameTest, TeleportRaceTakesFiveCrossingsThroughTheFourExtraCars) {
    StartRace("Harbor", kFourCars);
    for (int leg = 0; leg < 5; ++leg) {
        // Five legs of 10 s come to about 50 s, so the limit of 100 below leaves room for the
        // extra frames but not for a large addition.
        world.RunFor(10.0);
        // The finish line counts each time here, because a Teleport race puts the player back at
        // his spawn point after every leg.
        Cross(FinishMode::Finish, *finishSpawn);
    }
    EXPECT_EQ(CreatedModels(), (std::vector<std::string>{"Pebble", "Sparrow", "Mule", "Goliath", "Drifter"}));
    // Starts at 1 because the first car is not a car change and carries no data.
    for (size_t i = 1; i < network.created.size(); ++i) {
        EXPECT_EQ(network.created[i].position, spawns[0]->GetTransform().Position()) << "back at the spawn point";
        EXPECT_EQ(network.created[i].data, net::ValueArray{true}) << "a car change";
    }
    const PlayerGameData* me = Record("u1");
    ASSERT_EQ(me->lapsTime.size(), 5u);
    EXPECT_TRUE(me->isFinished);
    EXPECT_LT(session->CalcTotalTime(me->lapsTime), 100.0f) << "no penalty";
    EXPECT_EQ(windows->CurrentWindow(), static_cast<Window*>(raceWindows.finish));
    EXPECT_TRUE(windows->history.empty()) << "opened without history";
    EXPECT_EQ(session->CurrentPhase(), Phase::Finished);
    EXPECT_FALSE(keyboard->IsInteractable());
    EXPECT_EQ(network.sent.size(), 5u) << "the record after every counted crossing";
}

// The player's own car carries his tuning; a car of the relay is dressed as the catalogue has it.
TEST_F(StandardNetGameTest, ACarOfTheRelayTakesItsOwnSettingsNotThoseOfThePlayersCar) {
    StartRace("Harbor", kFourCars);
    // The crossing needs a local car to report, so the test waits until it exists.
    ASSERT_TRUE(world.RunUntilBackground([&] { return LocalCar() != nullptr; }));
    Cross(FinishMode::Finish, *finishSpawn);
    ASSERT_EQ(network.created.size(), 2u);
    MultiplayerCarController* sparrow = network.created[1].car;
    ASSERT_TRUE(sparrow && sparrow->Vehicle());
    const CarConfig* own = catalogues.carConfigSo.Find("Pebble");
    const CarConfig* catalogue = catalogues.carConfigSo.Find("Sparrow");
    ASSERT_TRUE(own && catalogue);
    // If both masses were equal, the last check would pass whichever car's settings had been used.
    ASSERT_NE(own->mass, catalogue->mass) << "the fixture needs two cars that differ";
    EXPECT_FLOAT_EQ(sparrow->Vehicle()->CachedRigidbody()->Mass(), catalogue->mass);
}

// A crossing of the line that is not due must leave no trace: no new car, no lap time and no
// message to the others.
TEST_F(StandardNetGameTest, CrossingTheStartLineWhileTheFinishIsDueChangesNothing) {
    StartRace("Harbor", kFourCars);
    Cross(FinishMode::Start, *startSpawn);
    EXPECT_EQ(network.created.size(), 1u);
    EXPECT_TRUE(Record("u1")->lapsTime.empty());
    EXPECT_TRUE(network.sent.empty());
}

// The due line alternates: the first finish crossing counts and makes the start due, the second
// finish is ignored, and the start crossing counts. Two counted crossings and the own car give
// three cars, and the finish is due again.
TEST_F(StandardNetGameTest, ToWaysCarsStartWhereTheLastOneCrossed) {
    StartRace("Canyon", kFourCars);
    Cross(FinishMode::Finish, *finishSpawn);
    Cross(FinishMode::Finish, *finishSpawn);  // the start line is due now: ignored
    Cross(FinishMode::Start, *startSpawn);
    ASSERT_EQ(network.created.size(), 3u);
    EXPECT_EQ(network.created[1].position, finishSpawn->Position());
    EXPECT_EQ(network.created[2].position, startSpawn->Position());
    EXPECT_EQ(session->LocalDirection(), FinishMode::Finish);
}

// Only Skylark, Sparrow, Skylark and Mule are used; the last four entries play no part in the cars
// created. The fifth crossing ends the race in the Mule.
TEST_F(StandardNetGameTest, AirplaneRaceAlternatesCarAndAirplaneFromTheFirstFourOfEightEntries) {
    StartRace("Airfield", {"Skylark", "Sparrow", "Skylark", "Mule", "Skylark", "Goliath", "Skylark", "Drifter"});
    EXPECT_EQ(network.models.at("Skylark").second, VehicleType::Airplane);
    // Car legs end at the finish and airplane legs at the start: Pebble, Sparrow and Mule cross
    // the finish, and the two Skylark legs cross the start.
    const FinishMode lines[] = {FinishMode::Finish, FinishMode::Start, FinishMode::Finish, FinishMode::Start,
                                FinishMode::Finish};
    for (FinishMode line : lines) Cross(line, line == FinishMode::Finish ? *finishSpawn : *startSpawn);
    EXPECT_EQ(CreatedModels(), (std::vector<std::string>{"Pebble", "Skylark", "Sparrow", "Skylark", "Mule"}));
    EXPECT_EQ(network.created[1].position, finishSpawn->Position()) << "the airplane takes off at the finish";
    EXPECT_EQ(network.created[2].position, spawns[0]->GetTransform().Position()) << "the car starts at the spawn";
    EXPECT_TRUE(Record("u1")->isFinished);
}

// The setup is written out instead of calling StartRace, because the countdown controller must be
// assigned before the session runs and the test has to stop in the CountingDown phase.
TEST_F(StandardNetGameTest, OnlyACarOfASwitchAfterTheCountdownIsDrivableAtOnce) {
    network.AddPlayer(1, "u1", "Pebble");
    network.SetAddCars(kFourCars);
    AddSession("Harbor");
    auto* countdown = world.Scene().CreateObject("Countdown")->AddComponent<CountdownController>();
    session->countdownController = countdown;
    ASSERT_TRUE(RunUntilPhase(Phase::CountingDown));
    ASSERT_TRUE(world.RunUntilBackground([&] { return LocalCar() != nullptr; }));
    // The car already exists here, so what holds the keyboard back is the phase and not a missing
    // car.
    EXPECT_FALSE(keyboard->IsInteractable()) << "created before the countdown ended";
    ASSERT_TRUE(RunUntilPhase(Phase::Racing));
    Cross(FinishMode::Finish, *finishSpawn);
    EXPECT_EQ(keyboard->Target(), network.created.back().car->Vehicle());
    // No further phase or wait comes between the crossing and this check: a car created during the
    // race takes input straight away.
    EXPECT_TRUE(keyboard->IsInteractable());
}

// The last argument of AddPlayer makes u2 and u3 not ready. u2 then leaves the room and u3 stays
// silent until the timeout, which shows that the two cases end differently: the leaver keeps a
// record, the silent player loses his.
TEST_F(StandardNetGameTest, StartWaitsForPlayersStillInTheRoomAndDropsOneWhoIsNeverReady) {
    network.AddPlayer(1, "u1", "Pebble");
    network.AddPlayer(2, "u2", "Mule", "", 0, false);
    network.AddPlayer(3, "u3", "Hornet", "", 0, false);
    network.SetAddCars(kFourCars);
    AddSession("Harbor");
    ASSERT_TRUE(RunUntilPhase(Phase::WaitingForPlayers));
    // Running frames does not use up the timeout, which follows `wallSeconds`; the test moves that
    // clock by hand.
    world.RunFrames(30);
    EXPECT_EQ(session->CurrentPhase(), Phase::WaitingForPlayers);
    network.RemovePlayer(2);
    world.RunFrames(30);
    EXPECT_EQ(session->CurrentPhase(), Phase::WaitingForPlayers) << "u3 is still in the room";
    // One second more than the timeout puts the clock clearly past the limit instead of exactly on
    // it.
    wallSeconds += session->readyTimeout + 1.0;
    ASSERT_TRUE(RunUntilPhase(Phase::Racing));
    EXPECT_EQ(session->DroppedPlayers(), (std::set<std::string>{"u3"}));
    EXPECT_EQ(Record("u3"), nullptr) << "dropped from the race";
    ASSERT_NE(Record("u2"), nullptr) << "a leaver keeps his record";
    // With u3 gone, u1 and u2 are the ones left to rank, so the leaver comes second.
    EXPECT_EQ(session->Records().PlaceOf("u2"), 2);
}

TEST_F(StandardNetGameTest, TheLastPlayerToBecomeReadyStartsTheCountdown) {
    network.AddPlayer(1, "u1", "Pebble");
    network.AddPlayer(2, "u2", "Mule", "", 0, false);
    network.SetAddCars(kFourCars);
    AddSession("Harbor");
    ASSERT_TRUE(RunUntilPhase(Phase::WaitingForPlayers));
    world.RunFrames(30);
    EXPECT_EQ(session->CurrentPhase(), Phase::WaitingForPlayers);
    // `wallSeconds` is not moved in this test, so the race starts because of this property and not
    // because of the timeout. The empty set of dropped players confirms it.
    network.SetProperties(2, {{"Ready", true}});
    ASSERT_TRUE(RunUntilPhase(Phase::Racing));
    EXPECT_TRUE(session->DroppedPlayers().empty());
}

TEST_F(StandardNetGameTest, RaceDataFromOtherClientsIsStoredOnlyWhenWellFormedAndTheirOwn) {
    network.AddPlayer(2, "u2", "Mule");
    StartRace("Harbor", kFourCars);
    // The last argument is the sender's number. Player 2 is u2, so this message speaks for its own
    // sender and is stored.
    network.Deliver(StandardNetGame::kReceiveGameData,
                    {"u2", R"({"name":"Bo","isFinished":false,"lapsTime":[12.5,11.0],"level":3})"}, 2);
    ASSERT_NE(Record("u2"), nullptr);
    EXPECT_EQ(Record("u2")->lapsTime, (std::vector<float>{12.5f, 11.0f}));
    EXPECT_TRUE(log.Contains(R"("lapsTime":[12.5,11.0])"));

    // Each entry breaks one rule. The fifth is well formed but names u1 while player 2 sends it,
    // so only the sender check can refuse it.
    const std::pair<net::ValueArray, int32_t> bad[] = {
        {{"u2", R"({"lapsTime":"fast"})"}, 2},       // wrong type
        {{"u2", R"({"lapsTime":[-5.0]})"}, 2},       // negative entry
        {{"u2", "not json"}, 2},                     // no JSON at all
        {{"u2"}, 2},                                 // one argument
        {{"u1", R"({"lapsTime":[1.0]})"}, 2},        // someone else's record
        {{int32_t(7), R"({"lapsTime":[1.0]})"}, 2},  // id of the wrong type
    };
    for (const auto& [args, sender] : bad) network.Deliver(StandardNetGame::kReceiveGameData, args, sender);
    // Still the two laps of the good message: a refused one neither replaces nor extends the
    // stored list.
    EXPECT_EQ(Record("u2")->lapsTime.size(), 2u);
    EXPECT_TRUE(Record("u1")->lapsTime.empty());
    // One log entry for each of the six bad messages, so none is dropped silently.
    EXPECT_EQ(LogCount("\"ReceiveGameData\""), 6);
}

TEST_F(StandardNetGameTest, ReceiveGameDataForAnUnknownPlayerAddsHisRecord) {
    StartRace("Harbor", kFourCars);
    // Called directly, so no sender is involved. The JSON also leaves out `isFinished` and
    // `level`, which shows that a partial record is accepted.
    session->ReceiveGameData("late", R"({"name":"Cy","lapsTime":[3.0]})");
    ASSERT_NE(Record("late"), nullptr);
    EXPECT_EQ(Record("late")->name, "Cy");
}

TEST_F(StandardNetGameTest, BrokenPropertiesOfAnotherClientRaceInTheDefaultCar) {
    network.AddPlayer(2, "u2", "NoSuchCar");
    net::NetPlayer& broken = network.AddPlayer(3, "u3", "Mule");
    // Replaces the saved car with text that is not JSON. It has to happen before StartRace,
    // because the session reads the saves on its way to Racing.
    broken.properties["SelCarSave"] = "{not json";
    StartRace("Harbor", {"Sparrow", "Flying carpet", "Goliath", "Drifter"});
    // The default car is the first entry of the catalogue, so reordering the catalogue changes it.
    const std::string fallback = catalogues.carConfigSo.carConfigs.front().id;
    EXPECT_EQ(session->CarSavePerPlayer().at("u2").id, fallback);
    EXPECT_EQ(session->CarSavePerPlayer().at("u3").id, fallback);
    // The default takes the place of the unknown entry at index 1, so the cars after it keep their
    // legs.
    EXPECT_EQ(session->AddCarIds()[1], fallback);
    EXPECT_TRUE(log.Contains("Unknown model name \"NoSuchCar\""));
    EXPECT_TRUE(log.Contains("Unknown model name \"Flying carpet\""));
    EXPECT_TRUE(log.Contains("Player u3 has no readable \"SelCarSave\""));
}

TEST_F(StandardNetGameTest, ACrossingOfAPlayerWithoutARecordIsReported) {
    StartRace("Harbor", kFourCars);
    session->OnLapFinish("stranger", FinishMode::Finish, *finishSpawn, *LocalCar());
    // The text is matched letter for letter, so a change to the session's message needs the same
    // change here.
    EXPECT_TRUE(log.Contains("Data mot found"));
    EXPECT_EQ(network.created.size(), 1u);
}

TEST_F(StandardNetGameTest, ExitLeavesTheRoomThenLoadsTheMenuAndDisconnects) {
    StartRace("Harbor", kFourCars);
    InFrame([&] { session->Exit(); });
    EXPECT_FALSE(network.InRoom());
    EXPECT_EQ(network.disconnectCalls, 1);
    EXPECT_TRUE(world.RunUntil([&] { return world.Scenes().Find("Menu") != nullptr; }, 1.0));
}

TEST_F(StandardNetGameTest, ExitWithTheConnectionLostGoesStraightToTheMenu) {
    StartRace("Harbor", kFourCars);
    // The flag sets the state of the fake connection, and the call after it tells the session
    // about the loss.
    network.connected = false;
    session->OnDisconnected("timeout");
    InFrame([&] { session->Exit(); });
    EXPECT_TRUE(network.InRoom()) << "no room to leave without a connection";
    EXPECT_TRUE(world.RunUntil([&] { return world.Scenes().Find("Menu") != nullptr; }, 1.0));
}

TEST_F(StandardNetGameTest, RemoteCopiesAreSmoothedWithTheRoomsFactors) {
    StartRace("Harbor", kFourCars);
    const SyncFactors f = session->SyncLerps();
    // One slow position factor and one fast rotation factor are compared, so a swap of slow with
    // fast or of position with rotation would show, provided the settings differ.
    EXPECT_EQ(f.slowPos, NetSettings::SlowPosSyncLerp);
    EXPECT_EQ(f.fastRot, NetSettings::FastRotSyncLerp);
    EXPECT_EQ(IRaceSession::current, session);
}

}  // namespace
}  // namespace baton::test
