#pragma once
/// One owned car as the profile stores it: upgrade levels, paint, body-part variants and wheels.
///
/// A car granted as a prize often carries only its id (every level and index 0, colour (0,0,0),
/// no wheels); the car assembly reads that as the model's defaults. Plain value type.
#include <string>

#include "data/CarLook.h"
#include "data/CarUpgradeLevels.h"

namespace baton {

class CarConfig;

class CarSave {
public:
    /// Car model id, the key of the car catalogues. Empty stands for null.
    std::string id;
    CarUpgradeLevels levels;
    CarLook look;

    CarSave Clone() const { return *this; }

    /// A saved car made from a configuration: id, levels, paint and part indexes; the wheels are
    /// the configuration's fitted wheels, or its default wheels when none are fitted.
    static CarSave CarSaveFromConfig(const CarConfig& cfg);

    /// Whether two records have the same levels and look (CarLook's equality). The id is not
    /// compared: screens ask whether a working copy differs from the saved car.
    static bool IsSame(const CarSave& s0, const CarSave& s1);

    template <class V>
    void Fields(V& v) {
        v("id", id);
        levels.Fields(v);
        look.SaveFields(v);
    }
};

}  // namespace baton
