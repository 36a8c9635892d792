#pragma once
/// Car prices: car id -> price in soft money. What the price means (shop price, sale value,
/// upgrade base) is decided by each screen that reads it.
#include <string>
#include <vector>

#include "data/SerializableDictionary.h"

namespace baton {

class CarCostsSO {
public:
    static constexpr const char* kFileName = "CarCosts";

    /// Car id -> price, soft money.
    SerializableDictionary<std::string, int> costs;
    /// Authoring input: the car model names (car ids).
    std::vector<std::string> sourceControllers;

    /// Lowest and highest placeholder price CreateFromSources draws, soft money.
    static constexpr int kPlaceholderMin = 100;
    static constexpr int kPlaceholderMax = 1999;

    /// Authoring: replaces `costs` by a new table with every source model at a random
    /// placeholder price, uniform in kPlaceholderMin..kPlaceholderMax (engine random).
    void CreateFromSources();

    template <class V>
    void Fields(V& v) {
        v("costs", costs);
        v("sourceControllers", sourceControllers);
    }
};

}  // namespace baton
