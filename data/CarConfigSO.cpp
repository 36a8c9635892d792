#include "data/CarConfigSO.h"

#include <algorithm>

namespace baton {

const CarConfig* CarConfigSO::Find(const std::string& id) const {
    auto it = std::ranges::find(carConfigs, id, &CarConfig::id);
    return it == carConfigs.end() ? nullptr : &*it;
}

void CarConfigSO::CreateFromSources() {
    carConfigs.clear();
    for (const std::string& source : sourceControllers) {
        CarConfig config = standardConfig.Clone();
        config.id = source;
        carConfigs.push_back(std::move(config));
    }
}

}  // namespace baton
