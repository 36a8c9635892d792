/*
 * Translates car ids into display names and can rebuild the name table from the price table's ids.
 */
#include "data/NameConfigSO.h"

#include "data/CarCostsSO.h"
#include "platform/core/Log.h"

namespace baton {

std::string NameConfigSO::IdToName(const std::string& id) const {
    const std::string* name = nameConfigs.TryGetValue(id);
    return name ? *name : "Name not found " + id;
}

void NameConfigSO::CreateFromCosts() {
    if (!carCosts) {
        engine::log::Error("NameConfigSO.CreateFromCosts: no car cost table is set");
        return;
    }
    // Filled separately and moved in at the end; names entered earlier are not carried over.
    SerializableDictionary<std::string, std::string> fresh;
    for (const auto& pair : carCosts->costs.Pairs()) {
        // Empty ids are skipped, and an id priced twice gets one entry.
        if (!pair.Key().empty() && !fresh.ContainsKey(pair.Key())) fresh.Add(pair.Key(), "");
    }
    nameConfigs = std::move(fresh);
}

}  // namespace baton
