/*
 * Looks up car templates by id and rebuilds the template list from the source model names.
 */
#include "data/CarConfigSO.h"

#include "data/FindFirst.h"

namespace baton {

const CarConfig* CarConfigSO::Find(const std::string& id) const { return FindFirst(carConfigs, id, &CarConfig::id); }

void CarConfigSO::CreateFromSources() {
    carConfigs.clear();
    for (const std::string& source : sourceControllers) {
        CarConfig config = standardConfig.Clone();
        // Overwrites the id that came with the cloned standard template.
        config.id = source;
        carConfigs.push_back(std::move(config));
    }
}

}  // namespace baton
