#include "data/DailyChoresSO.h"

#include <algorithm>

namespace baton {

const DailyChore* DailyChoresSO::Find(DailyChoresTypes type) const {
    auto it = std::ranges::find(chores, type, &DailyChore::choreType);
    return it == chores.end() ? nullptr : &*it;
}

}  // namespace baton
