#pragma once
/// The channel through which parts of a race (flags taken, the car's airborne metres and drift)
/// report daily-chore progress. The race HUD's chores controller, a layer above, listens to it;
/// with nobody listening (no race running) a report goes nowhere.
#include "data/DailyChoresTypes.h"
#include "platform/core/Event.h"

namespace baton {

class RaceChores {
public:
    /// Raised by Perform with the chore kind and the amount.
    static inline engine::Event<DailyChoresTypes, int> EOnPerform;

    static void Perform(DailyChoresTypes kind, int amount) { EOnPerform.Invoke(kind, amount); }
};

}  // namespace baton
