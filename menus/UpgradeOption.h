#pragma once
/// What one option of the upgrade screen costs and what it changes on a car record.
///
/// An option is a target (CarPropTarget) and a level: the upgrade level a performance option
/// sets, the variant index of a body part, or the wheel number of a wheel option (-1: the car's
/// own wheels). Its price is a share of the car's catalogue price that depends only on the
/// option, never on what the car has now:
///   performance (Speed .. Suspension): 0.10, 0.13, 0.16, 0.18 by level 0..3;
///   body parts (Spoiler .. Skirt):     0.04, 0.07, 0.09, 0.10 by level 0..3;
///   paint (HSV) 0.05, colour preset 0.17, wheels 0.07 at any level;
///   any by-level option outside levels 0..3 costs the full price.
#include <optional>

#include "data/CarPropTarget.h"

namespace baton {

class CarConfig;

/// The share of the car's price the option costs; nothing for None (it is no option).
std::optional<float> UpgradePriceFactor(CarPropTarget target, int level);

/// `carPrice` x the factor in single precision, truncated toward zero (10000, Speed 3 -> 1800;
/// 12345, Speed 0 -> 1234); nothing for None.
std::optional<int> UpgradeCost(int carPrice, CarPropTarget target, int level);

/// Sets the field the option changes on `cfg`: the upgrade level, the part index, or the
/// wheels ("Wheel_<level>", or the record's defaultWheelId for -1). False, and `cfg`
/// unchanged, for targets no option button may carry (HSV, ColorPreset, None and values outside
/// the enumeration).
bool ApplyUpgradeOption(CarConfig& cfg, CarPropTarget target, int level);

}  // namespace baton
