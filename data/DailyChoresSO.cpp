/*
 * Looks up a chore definition by kind; among duplicates the earliest entry wins.
 */
#include "data/DailyChoresSO.h"

#include "data/FindFirst.h"

namespace baton {

const DailyChore* DailyChoresSO::Find(DailyChoresTypes type) const {
    return FindFirst(chores, type, &DailyChore::choreType);
}

}  // namespace baton
