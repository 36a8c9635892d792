#pragma once
/// The car templates: one CarConfig per car model, in catalogue order (the order screens list
/// cars in), plus the id of the airplane model. Read-only at run time; the authoring command
/// CreateFromSources rebuilds the list while content is prepared.
#include <string>
#include <vector>

#include "data/CarConfig.h"

namespace baton {

class CarConfigSO {
public:
    static constexpr const char* kFileName = "CarConfig";

    /// The template new entries are made from.
    CarConfig standardConfig;
    /// Authoring input: the car model names (car ids), in catalogue order.
    std::vector<std::string> sourceControllers;
    /// One template per car model. The airplane is not among them.
    std::vector<CarConfig> carConfigs;
    /// Car id of the airplane model, flown between car legs on airplane maps.
    std::string planeId;

    /// The first template whose id equals `id` (linear search), or nullptr. Valid while
    /// `carConfigs` is not changed.
    const CarConfig* Find(const std::string& id) const;

    /// Authoring: clears `carConfigs`, then appends a copy of `standardConfig` per source model,
    /// in order, with the model's name as id.
    void CreateFromSources();

    template <class V>
    void Fields(V& v) {
        v("standardConfig", standardConfig);
        v("sourceControllers", sourceControllers);
        v("carConfigs", carConfigs);
        v("planeId", planeId);
    }
};

}  // namespace baton
