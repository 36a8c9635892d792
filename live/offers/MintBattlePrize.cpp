/*
 * Checks a prize record and returns the first problem found: type, then amounts, then cost.
 */
#include "live/offers/MintBattlePrize.h"

namespace baton {

std::string MintBattlePrize::Problem() const {
    switch (prizeType) {
        case PrizeType::Car:
            if (prizeCarId.empty()) return "a car prize without a car";
            break;
        case PrizeType::Currency:
        case PrizeType::X2Boost:
            break;
        // An enum can hold a number outside its enumerators, such as 3.
        default:
            return "unknown prize type " + std::to_string(static_cast<int>(prizeType));
    }
    if (dpPrize < 0 || bpPrize < 0) return "a negative amount";
    if (cost < 0) return "a negative cost";
    return {};
}

}  // namespace baton
