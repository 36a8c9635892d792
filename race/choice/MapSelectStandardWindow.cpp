/*
 * Takes the player from the track choice into an online race by means of coroutines that advance
 * over the frames while the window stays live. Opening starts the connection; a press on start
 * launches the search routine and the waiting popup side by side. The search joins a room,
 * publishes the car and player, waits out the hold and loads the track scene. Cancelling stops
 * that routine and hands over to another, which leaves the room. The routine handles keep the two
 * apart: each path stops the other's routine before starting its own, or a late leave could end a
 * new search.
 */
#include "race/choice/MapSelectStandardWindow.h"

#include <algorithm>
#include <cmath>

#include "data/C.h"
#include "data/GameState.h"
#include "data/PlayerSave.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/json/JsonRecord.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

constexpr const char* kConnecting = "Connecting to the race service...";
constexpr const char* kChooseTrack = "Choose a track and press Start";
constexpr const char* kLookingForRoom = "Looking for a room";
// HoldUntil passes its text to fmt as a runtime format string: a text without "{}", like this one,
// comes out unchanged, and a literal brace would have to be doubled.
constexpr const char* kEnteringTrack = "Room found: entering the track";
constexpr const char* kHoldingRoom = "Waiting for players: race starts in {} s";
constexpr const char* kBotsJoining = "Bots are joining: race starts in {} s";

}  // namespace

void MapSelectStandardWindow::Init(WindowManager& wm, const WindowParams& paramsList) {
    MapSelectWindow::Init(wm, paramsList);
    waitForPlayersPopup.Init();
    // Confirming this popup means giving up the search, so it has to be possible at any moment of
    // the wait.
    waitForPlayersPopup.canConfirmCheckAction = [] { return true; };
    waitForPlayersPopup.mainTextDelegate = [this] { return std::to_string(netStandardMode->PlayersInRoom()); };
    if (startButton) startClick = startButton->OnClick.Subscribe([this] { OnStartClick(); });
}

void MapSelectStandardWindow::Open() {
    MapSelectWindow::Open();
    netStandardMode->Register();
    // Opening again must not leave two connect routines writing the status text in turn.
    StopRoutine(connectRoutine);
    connectRoutine = StartRoutine(ConnectRoutine());
}

void MapSelectStandardWindow::Close() {
    MapSelectWindow::Close();
    if (waitForPlayersPopup.IsOpen()) waitForPlayersPopup.Close();
    netStandardMode->LeaveRoom();
    netStandardMode->Disconnect();
    netStandardMode->Unregister();
    StopAllRoutines();
}

// The service's state changes under the window (a cancelled search travels back to the lobby,
// a connection drops), so the start button follows it every frame: a search asked for outside
// the lobby would be lost.
void MapSelectStandardWindow::Update() { UpdateStartButton(); }

// Unlike Close, this neither leaves the room nor disconnects, because the race scene loaded by
// EnterTrack goes on using both.
void MapSelectStandardWindow::OnDestroy() {
    netStandardMode->Unregister();
    StopAllRoutines();
}

bool MapSelectStandardWindow::CanStart() const { return netStandardMode->InLobby() && MapSelectWindow::CanStart(); }

void MapSelectStandardWindow::OnStartClick() {
    // EnterRoutine dereferences both catalogues without a check of its own, so a missing one has
    // to be refused here.
    if (!mapConfigsSo || !carConfigSo) {
        engine::log::Error("Track choice: the map or car catalogue is missing; no race can be set up");
        return;
    }
    if (!TrackSceneExists() || !SelectedCar()) return;
    StopRoutine(enterRoutine);
    // A leave still waiting from an earlier cancel would throw the player out of the room this new
    // search finds.
    StopRoutine(leaveRoutine);
    enterRoutine = StartRoutine(EnterRoutine());
    waitForPlayersPopup.Open([this](bool) { CancelSearch(); });
}

// Stopping the routine does not take back a join already sent, so the leaving is left to a routine
// that waits for the room to appear. EnterTrack also comes here when the room is gone.
void MapSelectStandardWindow::CancelSearch() {
    StopRoutine(enterRoutine);
    if (waitForPlayersPopup.IsOpen()) waitForPlayersPopup.Close();
    StopRoutine(leaveRoutine);
    leaveRoutine = StartRoutine(LeaveCancelledRoom());
}

// The waits have no time limit: the connecting text stays until the lobby is reached.
engine::Routine MapSelectStandardWindow::ConnectRoutine() {
    SetStatus(kConnecting);
    netStandardMode->Connect();
    co_await engine::WaitUntil([this] { return netStandardMode->IsConnectedAndReady(); });
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return netStandardMode->InLobby(); });
    SetStatus(kChooseTrack);
}

engine::Routine MapSelectStandardWindow::EnterRoutine() {
    NetStandardMode& net = *netStandardMode;
    if (!net.InRoom()) net.JoinToRandomRoom(selectedMapId);
    co_await WaitForRoom();
    if (net.IsMaster()) net.SetAdditionalCarsIds(selectedMapId, *mapConfigsSo, *carConfigSo);
    // The car is looked up again after the wait rather than kept from the click, since the pointer
    // leads into the profile's own list.
    if (const CarSave* car = SelectedCar()) PublishPlayer(*car);
    // Outside a room (the connection dropped) there is nobody to race: keep waiting, as the
    // player may still cancel.
    do {
        co_await HoldUntil(engine::Time::TimeSeconds() + kJoinerEnterDelay, kJoinerEnterDelay, kEnteringTrack);
    } while (net.PlayersInRoom() < 1);
    // The role is asked for again after the hold, so a client that became master meanwhile also
    // holds and closes the room.
    if (net.IsMaster()) {
        co_await HoldAsMaster();
        net.CloseRoom();
    }
    EnterTrack();
}

// People first: the room is held open for them up to the fill wait (or the usual hold, when it
// fills sooner); a room still not full then asks for bots and gives them a moment to arrive.
engine::Routine MapSelectStandardWindow::HoldAsMaster() {
    NetStandardMode& net = *netStandardMode;
    const double since = engine::Time::TimeSeconds();
    const double hold = std::max(kMasterHoldSeconds, botFill.fillWaitSeconds);
    enterTime = since + hold;
    // With a fill wait of 12 s, a room full after 3 s goes at 5 s, one full after 8 s goes at
    // once, and one never full is held for 12 s.
    co_await HoldUntil(enterTime, hold, kHoldingRoom, [&] {
        return BotFill::Filled(botFill, net.PlayersInRoom()) &&
               engine::Time::TimeSeconds() >= since + kMasterHoldSeconds;
    });
    if (!BotFill::ShouldAsk(botFill, engine::Time::TimeSeconds() - since, net.PlayersInRoom())) co_return;
    engine::log::Info("The room has not filled within {} s: asking for bots", botFill.fillWaitSeconds);
    for (const auto& [key, value] : BotFill::Request(botFill)) net.SetCustomRoomProperties(key, value);
    enterTime = engine::Time::TimeSeconds() + botFill.arrivalSeconds;
    co_await HoldUntil(enterTime, botFill.arrivalSeconds, kBotsJoining,
                       [&] { return BotFill::Filled(botFill, net.PlayersInRoom()); });
}

engine::Routine MapSelectStandardWindow::WaitForRoom() {
    while (!netStandardMode->InRoom()) {
        progress.Sweep(engine::Time::DeltaTime(), kLookingForRoom);
        waitForPlayersPopup.UpdateMainText();
        co_await engine::NextFrame();
    }
}

// With 2.3 s left of 5 the bar stands at 0.54 and the text says 3. The end is tested after the
// display is updated, so the final state is shown too, and an empty `done` leaves the clock alone
// to decide.
engine::Routine MapSelectStandardWindow::HoldUntil(double until, double seconds, const char* status,
                                                   std::function<bool()> done) {
    while (true) {
        const double left = std::max(until - engine::Time::TimeSeconds(), 0.0);
        progress.Show(static_cast<float>(1.0 - left / seconds),
                      fmt::format(fmt::runtime(status), static_cast<int>(std::ceil(left))));
        waitForPlayersPopup.UpdateMainText();
        if (left <= 0.0 || (done && done())) break;
        co_await engine::NextFrame();
    }
}

engine::Routine MapSelectStandardWindow::LeaveCancelledRoom() {
    co_await engine::WaitUntil([this] { return netStandardMode->InRoom(); });
    netStandardMode->LeaveRoom();
}

// The result points into the profile's car list and holds only while that list is unchanged.
const CarSave* MapSelectStandardWindow::SelectedCar() const {
    auto player = PlayerSave::Instance();
    if (!player) {
        engine::log::Error("Track choice: no profile is loaded to race with");
        return nullptr;
    }
    auto car = std::find_if(player->cars.begin(), player->cars.end(),
                            [&](const CarSave& c) { return c.id == player->SelectedCarId(); });
    if (car == player->cars.end()) {
        engine::log::Error("Track choice: the profile owns no car '{}' to race with", player->SelectedCarId());
        return nullptr;
    }
    return &*car;
}

void MapSelectStandardWindow::PublishPlayer(const CarSave& car) {
    auto player = PlayerSave::Instance();
    NetStandardMode& net = *netStandardMode;
    // The car travels as JSON text, a copy of this moment: later changes to the profile reach the
    // room only when published again.
    net.SetPlayerCustomProperties({std::string(C::SelCarSave), engine::json::Write(car)});
    net.SetPlayerCustomProperties({std::string(C::Ready), false});
    net.SetPlayerCustomProperties({std::string(C::Name), player->name});
    net.SetPlayerCustomProperties({std::string(C::Level), player->Level()});
}

void MapSelectStandardWindow::EnterTrack() {
    // The master's hold may have lasted many seconds since a player was last counted, so the room
    // is checked once more before the menu is given up.
    if (!netStandardMode->InRoom()) {
        engine::log::Error("Track choice: the room of '{}' was lost before the race; staying in the menu",
                           selectedMapId);
        CancelSearch();
        return;
    }
    engine::SceneManager* scenes = Scenes();
    if (!scenes) return;
    // The mode is set before the load so that the new scene finds it in place; the track id
    // doubles as the scene's name.
    GameState::gameState = GameState::State::Standard;
    scenes->LoadScene(selectedMapId);
}

void MapSelectStandardWindow::SetStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

}  // namespace baton
