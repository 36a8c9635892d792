/*
 * Uses the enumerator's number as an index into a table, so the names must stay in the enum's
 * numeric order; -1 or 11 falls outside and gives "unknown".
 */
#include "live/ChoreKindName.h"

#include <array>

namespace baton {

std::string_view ChoreKindName(DailyChoresTypes kind) {
    static constexpr std::array<std::string_view, 11> kNames = {
        "CollectFlags", "UnlockNewMap", "TakeFirstPlace", "TotalAirborne", "Drift", "SwapWheels",
        "MoneyGoal",    "Darts",        "LongJump",       "BuyWithIAP",    "Login",
    };
    const auto index = static_cast<int>(kind);
    if (index < 0 || index >= static_cast<int>(kNames.size())) return "unknown";
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace baton
