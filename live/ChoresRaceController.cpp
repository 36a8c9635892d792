/*
 * Links the race's chore reports to the displays on the HUD. Init picks the profile's unfinished
 * race chores and binds the displays to them by kind; after that, reports sent through
 * DoPerformChore come back through the event to OnPerformChore and reach the displays. The race's
 * progress stays with the displays until they store it.
 */
#include "live/ChoresRaceController.h"

#include <algorithm>

#include "data/PlayerSave.h"
#include "platform/core/DeveloperMode.h"
#include "platform/core/Log.h"
#include "platform/input/Keyboard.h"

namespace baton {
namespace {

bool FollowedInRace(DailyChoresTypes kind) {
    return kind == DailyChoresTypes::CollectFlags || kind == DailyChoresTypes::TotalAirborne ||
           kind == DailyChoresTypes::Drift;
}

}  // namespace

void ChoresRaceController::DoPerformChore(DailyChoresTypes t, int v) { RaceChores::Perform(t, v); }

void ChoresRaceController::Init() {
    const auto profile = PlayerSave::Instance();
    if (!profile) engine::log::Error("Race chores started before the player profile was loaded");
    // Holds pointers into the profile's own chores. Without a profile it stays empty, so each
    // display is deactivated.
    std::vector<const DailyChoresSave*> open;
    if (profile) {
        for (const DailyChoresSave& chore : profile->dailyChoresContainer.chores) {
            if (!chore.IsComplete() && FollowedInRace(chore.choreType)) open.push_back(&chore);
        }
    }
    for (RaceChoreDisplay& display : choreDisplays) {
        const auto match = std::find_if(open.begin(), open.end(),
                                        [&](const DailyChoresSave* chore) { return chore->choreType == display.type; });
        if (match != open.end()) {
            display.Init(**match);
        } else {
            display.Deactivate();
        }
    }
    // Subscribed last, so a report only meets displays that are already bound or deactivated.
    performed = EOnPerformChore.Subscribe([this](DailyChoresTypes t, int v) { OnPerformChore(t, v); });
}

void ChoresRaceController::Save() {
    for (RaceChoreDisplay& display : choreDisplays) display.Save();
}

void ChoresRaceController::OnPerformChore(DailyChoresTypes t, int v) {
    for (RaceChoreDisplay& display : choreDisplays) display.UpdateOnPerform(t, v);
}

void ChoresRaceController::Update() {
    // Space is also the keyboard handbrake: outside a developer run it must not farm chores.
    if (!engine::DeveloperMode()) return;
    const bool held = engine::Keyboard::IsHeld(engine::Key::Space);
    // Reports on the press edge: Space held over five updates gives one report, not five.
    if (held && !spaceWasHeld) DoPerformChore(DailyChoresTypes::TotalAirborne, 1);
    spaceWasHeld = held;
}

}  // namespace baton
