#pragma once
/// The model templates of cars, wheel sets and the airplane, by id.
#include <string>
#include <vector>

#include "data/CarResource.h"

namespace baton {

class CarResourcesSO {
public:
    static constexpr const char* kFileName = "CarResources";

    /// Entries in lookup order; duplicate ids are legal, the first one is used.
    std::vector<CarResource> carResources;
    /// Authoring input: the car model names (car ids).
    std::vector<std::string> sourceControllers;

    /// The first entry whose id equals `id`, or nullptr. Valid while the list is unchanged.
    const CarResource* Find(const std::string& id) const;

    /// Authoring: appends an entry with no model key for each source model no entry has yet.
    void CreateFromSources();

    template <class V>
    void Fields(V& v) {
        v("carResources", carResources);
        v("sourceControllers", sourceControllers);
    }
};

}  // namespace baton
