/*
 * Finds model templates by id and adds blank entries for source names that have none.
 */
#include "data/CarResourcesSO.h"

#include "data/FindFirst.h"

namespace baton {

const CarResource* CarResourcesSO::Find(const std::string& id) const {
    return FindFirst(carResources, id, &CarResource::id);
}

void CarResourcesSO::CreateFromSources() {
    for (const std::string& source : sourceControllers) {
        // Find also sees entries appended earlier in this loop, so a name listed twice adds one
        // entry.
        if (!Find(source)) carResources.push_back(CarResource{source, {}});
    }
}

}  // namespace baton
