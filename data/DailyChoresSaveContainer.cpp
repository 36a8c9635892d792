/*
 * Keeps the generation date as decimal text, parsing it at each query, and counts the finished
 * chores.
 */
#include "data/DailyChoresSaveContainer.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace baton {

engine::Clock::Ticks DailyChoresSaveContainer::Date() const {
    return engine::Clock::TryParseTicks(stringDateAsTicks).value_or(0);
}

void DailyChoresSaveContainer::SetDate(engine::Clock::Ticks ticks) {
    stringDateAsTicks = engine::Clock::ToString(ticks);
}

bool DailyChoresSaveContainer::HasValidDate() const {
    return engine::Clock::TryParseTicks(stringDateAsTicks).has_value();
}

int DailyChoresSaveContainer::CompletedCount() const {
    // Claimed chores count as well, since only progress is compared: 3 of 3, 1 of 5 and 7 of 5
    // give 2.
    return static_cast<int>(
        std::count_if(chores.begin(), chores.end(), [](const DailyChoresSave& chore) { return chore.IsComplete(); }));
}

void DailyChoresSaveContainer::OnAfterDeserialize() const {
    // Only reports the problem: the damaged text stays, and Date returns 0 until SetDate replaces
    // it.
    if (!HasValidDate())
        engine::log::Error("Stored chore date \"{}\" is not a tick count; it reads as a date long past",
                           stringDateAsTicks);
}

}  // namespace baton
