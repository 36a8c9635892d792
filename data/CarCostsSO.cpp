/*
 * Fills the price table with random placeholder prices, building it aside and then replacing the
 * old one.
 */
#include "data/CarCostsSO.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace baton {

void CarCostsSO::CreateFromSources() {
    SerializableDictionary<std::string, int> fresh;
    for (const std::string& source : sourceControllers) {
        if (fresh.ContainsKey(source)) {
            engine::log::Error("Car model {} is listed twice; its second entry is skipped", source);
            continue;
        }
        // The upper bound is exclusive, so 1999 + 1 keeps 1999 drawable.
        fresh.Add(source, engine::Random::Range(kPlaceholderMin, kPlaceholderMax + 1));
    }
    costs = std::move(fresh);
}

}  // namespace baton
