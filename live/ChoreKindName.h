#pragma once
/// The name of each chore kind as the chores window shows it ("CollectFlags").
#include <string_view>

#include "data/DailyChoresTypes.h"

namespace baton {

/// The enumerator's name, or "unknown" for a number outside the kinds (damaged stored data).
std::string_view ChoreKindName(DailyChoresTypes kind);

}  // namespace baton
