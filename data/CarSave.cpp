/*
 * Builds a saved car from a configuration and compares two saved cars while ignoring their ids.
 */
#include "data/CarSave.h"

#include "data/CarConfig.h"

namespace baton {

CarSave CarSave::CarSaveFromConfig(const CarConfig& cfg) {
    CarSave save;
    save.id = cfg.id;
    save.levels = cfg.levels;
    save.look = cfg.look;
    // Only the copy is filled in; the configuration's own look keeps its empty wheelId.
    if (save.look.wheelId.empty()) save.look.wheelId = cfg.defaultWheelId;
    return save;
}

bool CarSave::IsSame(const CarSave& s0, const CarSave& s1) { return s0.levels == s1.levels && s0.look == s1.look; }

}  // namespace baton
