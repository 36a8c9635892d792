#pragma once
/// The chore catalogue: every chore a day's set can be drawn from. Read-only designer data.
#include <vector>

#include "data/DailyChore.h"

namespace baton {

class DailyChoresSO {
public:
    static constexpr const char* kFileName = "DailyChores";

    std::vector<DailyChore> chores;

    /// The first chore of kind `type`, or nullptr when the catalogue has none. The pointer is
    /// valid while `chores` is not changed.
    const DailyChore* Find(DailyChoresTypes type) const;

    template <class V>
    void Fields(V& v) {
        v("chores", chores);
    }
};

}  // namespace baton
