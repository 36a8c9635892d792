#pragma once
/// The map catalogue: map id (scene name) -> MapConfig. Online race maps and stunt maps alike.
#include <string>

#include "data/MapConfig.h"
#include "data/SerializableDictionary.h"

namespace baton {

struct MapConfigsSO {
    static constexpr const char* kFileName = "MapsConfig";

    SerializableDictionary<std::string, MapConfig> mapConfigs;

    template <class V>
    void Fields(V& v) {
        v("mapConfigs", mapConfigs);
    }
};

}  // namespace baton
