#pragma once
/// What a tuning or upgrade option changes. Its name is reported in the "tuneChanged_" event.
#include <string>

namespace baton {

enum class CarPropTarget : int {
    Speed = 0,
    Acceleration = 1,
    Power = 2,
    Handling = 3,
    Suspension = 4,
    HSV = 5,
    ColorPreset = 6,
    None = 7,
    Spoiler = 8,
    Exhaust = 9,
    Hood = 10,
    FrBumper = 11,
    BkBumper = 12,
    FrLights = 13,
    BkLights = 14,
    Skirt = 15,
    Wheel = 16,
};

/// The enumerator's name ("Speed", "FrBumper"...); a value outside the enumeration gives its
/// decimal number, as an unnamed enum value prints.
std::string CarPropTargetName(CarPropTarget target);

}  // namespace baton
