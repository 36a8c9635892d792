#include "race/session/RaceTestPilot.h"

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/ui/UiDriver.h"
#include "race/session/RaceNetwork.h"
#include "race/session/StandardNetGame.h"

namespace baton {

namespace {

/// What a frame of a client that waits on the others gives back to the machine.
constexpr auto kWaitingFrameSleep = std::chrono::milliseconds(1);

bool InRoom(const StandardNetGame& race, const std::string& userId) {
    const engine::net::NetRoom* room = race.network ? race.network->Room() : nullptr;
    if (!room) return false;
    for (const engine::net::NetPlayer& p : room->players)
        if (p.userId == userId && !p.isInactive) return true;
    return false;
}

}  // namespace

void RaceTestPilot::Start() { StartRoutine(Pilot()); }

void RaceTestPilot::Update() {
    const StandardNetGame* race = session.Get();
    if (!race) return;
    FreezeWhenDue(*race);
    FailWhenCutOff(*race);
    if (WaitsOnOthers(*race)) std::this_thread::sleep_for(kWaitingFrameSleep);
}

// A client cut off from the room service before its run is over can never finish it (its car
// went with the room, the others' records no longer come): the program ends at once, as failed,
// instead of waiting for a race end that cannot come.
void RaceTestPilot::FailWhenCutOff(const StandardNetGame& race) {
    const bool connected = race.network && race.network->IsConnected();
    if (connected && race.network->InRoom()) joined = true;  // (entering, the client changes servers)
    if (connected || !joined || exited) return;
    joined = false;
    engine::log::Error("The connection to the room service was lost before the race was over; the scripted run fails");
    if (engine::Loop* loop = engine::Loop::Current()) loop->RequestQuit(1);
}

// Until the room is full and everyone is ready, and once this player has finished, nothing
// this client does brings the race on: the others do. Spinning through frames as fast as the
// machine allows would take from them the processor they need to get there.
bool RaceTestPilot::WaitsOnOthers(const StandardNetGame& race) {
    using Phase = StandardNetGame::Phase;
    const Phase phase = race.CurrentPhase();
    return phase == Phase::LoadingModels || phase == Phase::WaitingForPlayers || phase == Phase::Finished;
}

void RaceTestPilot::FreezeWhenDue(const StandardNetGame& race) const {
    const bool due = (freezeAt == "countdown" && race.CurrentPhase() == StandardNetGame::Phase::CountingDown) ||
                     (freezeAt == "lap" && race.LocalLap() >= 1);
    if (!due) return;
    engine::log::Info("Freezing ({}) until the program is killed", freezeAt);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

bool RaceTestPilot::RankingIsFinal(const StandardNetGame& race) {
    for (const auto& [userId, data] : race.Records().All())
        if (!data.isFinished && InRoom(race, userId)) return false;
    return true;
}

engine::Routine RaceTestPilot::Pilot() {
    using Phase = StandardNetGame::Phase;
    co_await engine::WaitUntil([this] { return !session || session->CurrentPhase() == Phase::Finished; });
    engine::ui::UiDriver ui;
    co_await engine::NextFrame();
    ui.Click("Race/RaceFinish/Panel/Next");
    co_await engine::WaitUntil([this] { return !session || RankingIsFinal(*session); });
    if (!session) co_return;
    co_await engine::NextFrame();  // the results show the final order
    LogOrder(*session);
    exited = true;
    ui.Click("Race/RaceResults/Panel/Exit");
}

void RaceTestPilot::LogOrder(const StandardNetGame& race) const {
    std::string order;
    for (const auto& [userId, data] : race.GameDataSortedByPlaces()) order += (order.empty() ? "" : ",") + userId;
    engine::log::Info("Finishing order: {}", order);
}

// The race scene goes when the menu is loaded: the run is over. A race scene that goes before
// the pilot left it (the connection to the room service was lost, say) cannot be played to its
// end any more: the program ends at once, as failed, instead of idling in the menu.
void RaceTestPilot::OnDestroy() {
    engine::Loop* loop = engine::Loop::Current();
    if (!loop || loop->QuitRequested()) return;
    if (exited) {
        loop->RequestQuit();
        return;
    }
    engine::log::Error("The race ended before its results; the scripted run fails");
    loop->RequestQuit(1);
}

}  // namespace baton
