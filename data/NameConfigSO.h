#pragma once
/// Car display names by car id.
#include <string>

#include "data/SerializableDictionary.h"

namespace baton {

class CarCostsSO;

class NameConfigSO {
public:
    static constexpr const char* kFileName = "NamesConfig";

    /// Car id -> display name.
    SerializableDictionary<std::string, std::string> nameConfigs;
    /// The price table whose car ids CreateFromCosts copies. Not stored; not owned (set by
    /// whoever loads the catalogues, e.g. ContentCatalogues).
    const CarCostsSO* carCosts = nullptr;

    /// The stored display name (possibly empty), or "Name not found " + id when the id has no
    /// entry.
    std::string IdToName(const std::string& id) const;

    /// Authoring: clears `nameConfigs`, then adds every car id of `carCosts->costs` with an
    /// empty name. Logs an error and changes nothing when `carCosts` is not set.
    void CreateFromCosts();

    template <class V>
    void Fields(V& v) {
        v("nameConfigs", nameConfigs);
    }
};

}  // namespace baton
