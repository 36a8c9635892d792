/*
 * Turns a rewarded type into its name through a table that must keep the enum's order.
 */
#include "live/ads/RewardedType.h"

#include <array>

namespace baton {

std::string RewardedTypeName(RewardedType type) {
    static constexpr std::array<const char*, 6> kNames = {
        "Investor", "Boost", "Double", "Courier", "PerLevelRewardButtons", "AdsToCar"};
    const auto index = static_cast<std::int32_t>(type);
    // Checked before the unsigned cast below: 6 gives "6", -1 gives "-1".
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return std::to_string(index);
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace baton
