#pragma once
/// ChoresRaceController: the race scene's part of the daily chores. It shows live progress of
/// the race-related chores (CollectFlags, TotalAirborne, Drift) on the race HUD and passes the
/// progress on to the profile when a chore's target is reached or the race is left.
///
/// Progress inside a race arrives through the static DoPerformChore; with no controller
/// listening (no race running) it goes nowhere. The race session calls Init when the race starts
/// and Save when the player leaves.
#include <vector>

#include "data/DailyChoresTypes.h"
#include "live/RaceChoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "vehicles/track/RaceChores.h"

namespace baton {

class ChoresRaceController : public engine::Component {
public:
    /// One display per followed chore kind (designer-set).
    std::vector<RaceChoreDisplay> choreDisplays;

    /// Raised by DoPerformChore and by every other report of the race's chore channel, with the
    /// kind and the amount.
    static inline engine::Event<DailyChoresTypes, int>& EOnPerformChore = RaceChores::EOnPerform;

    /// The entry point for chore progress inside a race.
    static void DoPerformChore(DailyChoresTypes t, int v);

    /// Binds each display to the first of today's open chores of its kind (or deactivates it),
    /// then listens to EOnPerformChore.
    void Init();
    /// Leaving the race: every display still active stores this race's progress.
    void Save();
    /// Handler of EOnPerformChore: every display gets the report.
    void OnPerformChore(DailyChoresTypes t, int v);

    /// Developer shortcut (developer runs only, see engine::DeveloperMode): each press of Space
    /// reports one metre of TotalAirborne.
    void Update() override;
    void OnDestroy() override { performed.Reset(); }

private:
    engine::Subscription performed;
    bool spaceWasHeld = false;
};

}  // namespace baton
