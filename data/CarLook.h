#pragma once
/// The look of one car: paint, body-part variants and wheels. A car template and a saved car
/// carry the same record; each stores it under its own keys and in its own order, which the
/// stored files fix.
#include <string>

#include <glm/vec3.hpp>

namespace baton {

struct CarLook {
    int colorPreset = 0;
    glm::vec3 colorHsv{0.0f};  ///< paint colour: hue, saturation, value
    int spoilerIndex = 0;
    int exhaustIndex = 0;
    int hoodIndex = 0;
    int frBumperIndex = 0;
    int bkBumperIndex = 0;
    int frLightsIndex = 0;
    int bkLightsIndex = 0;
    int skirtIndex = 0;
    /// Fitted wheels, "Wheel_<n>"; empty means the model's default wheels.
    std::string wheelId;

    /// Preset, part indexes and wheels equal, colours closer than the engine's vector
    /// equality (the colour comes from sliders, so exact equality would be too strict).
    bool operator==(const CarLook& other) const;

    /// The look as a car template stores it.
    template <class V>
    void ConfigFields(V& v) {
        v("colorPreset", colorPreset);
        v("colorHsv", colorHsv);
        v("spoilerIndex", spoilerIndex);
        v("exhaustIndex", exhaustIndex);
        v("hoodIndex", hoodIndex);
        v("frBumperIndex", frBumperIndex);
        v("bkBumperIndex", bkBumperIndex);
        v("frLightsIndex", frLightsIndex);
        v("bkLightsIndex", bkLightsIndex);
        v("skirtIndex", skirtIndex);
        v("wheelId", wheelId);
    }

    /// The look as a saved car stores it.
    template <class V>
    void SaveFields(V& v) {
        v("colorPreset", colorPreset);
        v("colorHsv", colorHsv);
        v("frBumperIndex", frBumperIndex);
        v("bkBumperIndex", bkBumperIndex);
        v("skirtIndex", skirtIndex);
        v("hoodIndex", hoodIndex);
        v("frLightIndex", frLightsIndex);
        v("bkLightIndex", bkLightsIndex);
        v("spoilerIndex", spoilerIndex);
        v("exhaustIndex", exhaustIndex);
        v("wheelId", wheelId);
    }
};

}  // namespace baton
