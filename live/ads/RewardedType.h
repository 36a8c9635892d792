#pragma once
/// Why a rewarded video is shown. Stored nowhere; its name is reported to analytics.
#include <cstdint>
#include <string>

namespace baton {

enum class RewardedType : std::int32_t {
    Investor = 0,
    Boost = 1,
    Double = 2,
    Courier = 3,
    PerLevelRewardButtons = 4,
    /// The car-for-ads offer.
    AdsToCar = 5,
};

/// The enumerator's name ("AdsToCar"); a value outside the enumeration gives its number.
std::string RewardedTypeName(RewardedType type);

}  // namespace baton
