#include "data/CarResourcesSO.h"

#include <algorithm>

namespace baton {

const CarResource* CarResourcesSO::Find(const std::string& id) const {
    auto it = std::ranges::find(carResources, id, &CarResource::id);
    return it == carResources.end() ? nullptr : &*it;
}

void CarResourcesSO::CreateFromSources() {
    for (const std::string& source : sourceControllers) {
        if (!Find(source)) carResources.push_back(CarResource{source, {}});
    }
}

}  // namespace baton
