/*
 * Turns a tuning target into its name through a table indexed by the target's integer value.
 */
#include "data/CarPropTarget.h"

#include <array>

namespace baton {

std::string CarPropTargetName(CarPropTarget target) {
    // Order must follow the enumerator values: FrBumper is 11, so its name sits at index 11.
    static constexpr std::array<const char*, 17> kNames = {
        "Speed",   "Acceleration", "Power",    "Handling", "Suspension", "HSV",      "ColorPreset", "None",  "Spoiler",
        "Exhaust", "Hood",         "FrBumper", "BkBumper", "FrLights",   "BkLights", "Skirt",       "Wheel",
    };
    auto index = static_cast<int>(target);
    // A cast value of 17 comes back as "17".
    if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(index);
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace baton
