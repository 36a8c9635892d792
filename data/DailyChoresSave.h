#pragma once
/// Progress of one chore (a daily chore or a sale-popup chore) as the profile stores it.
#include "data/DailyChoresTypes.h"

namespace baton {

class DailyChoresSave {
public:
    /// Kind of chore, stored as its integer value.
    DailyChoresTypes choreType = DailyChoresTypes::CollectFlags;
    /// The reward has been taken.
    bool isClaimed = false;
    /// Progress so far, in the chore kind's own unit (flags, metres, drift points, logins...).
    int value = 0;
    /// Progress needed to complete the chore, same unit.
    int targetValue = 0;

    bool IsComplete() const { return value >= targetValue; }

    template <class V>
    void Fields(V& v) {
        v("choreType", choreType);
        v("isClaimed", isClaimed);
        v("value", value);
        v("targetValue", targetValue);
    }
};

}  // namespace baton
