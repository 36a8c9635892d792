#pragma once
/// A set of chores and the date they were generated (the day's chores, or the sale popup's).
#include <string>
#include <vector>

#include "data/DailyChoresSave.h"
#include "platform/core/Clock.h"

namespace baton {

class DailyChoresSaveContainer {
public:
    std::vector<DailyChoresSave> chores;

    /// Generation date in 100-ns ticks since 0001-01-01 (no time-zone kind). A stored text that
    /// is not a decimal tick count reads as tick 0, a date long past, so the chores are renewed.
    engine::Clock::Ticks Date() const;
    void SetDate(engine::Clock::Ticks ticks);
    /// Whether the stored date text is a decimal tick count (false only for damaged data).
    bool HasValidDate() const;

    /// Number of chores whose progress has reached their target.
    int CompletedCount() const;

    template <class V>
    void Fields(V& v) {
        v("stringDateAsTicks", stringDateAsTicks);
        v("chores", chores);
    }
    /// Logs a stored date that is not a tick count (it then reads as tick 0).
    void OnAfterDeserialize() const;

private:
    std::string stringDateAsTicks = "0";
};

}  // namespace baton
