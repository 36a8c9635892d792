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
    if (const StandardNetGame* race = session.Get()) FreezeWhenDue(*race);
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

// The race scene goes when the menu is loaded: the run is over.
void RaceTestPilot::OnDestroy() {
    if (!exited) return;
    if (engine::Loop* loop = engine::Loop::Current()) loop->RequestQuit();
}

}  // namespace baton
