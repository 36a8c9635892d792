#pragma once
/// One owned car as the profile stores it: upgrade levels, paint, body-part variants and wheels.
///
/// A car granted as a prize often carries only its id (every level and index 0, colour (0,0,0),
/// no wheels); the car assembly reads that as the model's defaults. Plain value type.
#include <string>

#include <glm/vec3.hpp>

namespace baton {

class CarConfig;

class CarSave {
public:
    /// Car model id, the key of the car catalogues. Empty stands for null.
    std::string id;
    int speedUpgradeLevel = 0;
    int accelerationUpgradeLevel = 0;
    int powerUpgradeLevel = 0;
    int handlingUpgradeLevel = 0;
    int suspensionUpgradeLevel = 0;
    int colorPreset = 0;
    glm::vec3 colorHsv{0.0f};  ///< paint colour: hue, saturation, value
    int frBumperIndex = 0;
    int bkBumperIndex = 0;
    int skirtIndex = 0;
    int hoodIndex = 0;
    int frLightIndex = 0;
    int bkLightIndex = 0;
    int spoilerIndex = 0;
    int exhaustIndex = 0;
    /// Fitted wheels, "Wheel_<n>"; empty means the model's default wheels.
    std::string wheelId;

    CarSave Clone() const { return *this; }

    /// A saved car made from a configuration: id, levels, paint and part indexes; the wheels are
    /// the configuration's fitted wheels, or its default wheels when none are fitted.
    static CarSave CarSaveFromConfig(const CarConfig& cfg);

    /// Whether two records have the same tuning and look: levels, preset, part indexes and
    /// wheels equal, colours closer than the engine's vector equality. The id is not compared.
    static bool IsSame(const CarSave& s0, const CarSave& s1);

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("speedUpgradeLevel", speedUpgradeLevel);
        v("accelerationUpgradeLevel", accelerationUpgradeLevel);
        v("powerUpgradeLevel", powerUpgradeLevel);
        v("handlingUpgradeLevel", handlingUpgradeLevel);
        v("suspensionUpgradeLevel", suspensionUpgradeLevel);
        v("colorPreset", colorPreset);
        v("colorHsv", colorHsv);
        v("frBumperIndex", frBumperIndex);
        v("bkBumperIndex", bkBumperIndex);
        v("skirtIndex", skirtIndex);
        v("hoodIndex", hoodIndex);
        v("frLightIndex", frLightIndex);
        v("bkLightIndex", bkLightIndex);
        v("spoilerIndex", spoilerIndex);
        v("exhaustIndex", exhaustIndex);
        v("wheelId", wheelId);
    }
};

}  // namespace baton
