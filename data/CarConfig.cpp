#include "data/CarConfig.h"

#include <algorithm>

#include "data/CarSave.h"

namespace baton {

namespace {

/// Which upgrade level scales which controller parameter; every other parameter is written
/// as it is. The suspension travel is not a controller parameter (each wheel has its own)
/// and has a factor of its own, a loss: see SuspensionFactor.
struct UpgradedParameter {
    float engine::VehicleTuning::*parameter;
    int CarUpgradeLevels::*level;
};

constexpr UpgradedParameter kUpgradedParameters[] = {
    {&engine::VehicleTuning::maxSpeedForward, &CarUpgradeLevels::speed},
    {&engine::VehicleTuning::maxSpeedReverse, &CarUpgradeLevels::speed},
    {&engine::VehicleTuning::forceCurveShape, &CarUpgradeLevels::acceleration},
    {&engine::VehicleTuning::maxDriveForce, &CarUpgradeLevels::power},
    {&engine::VehicleTuning::tireFriction, &CarUpgradeLevels::handling},
    {&engine::VehicleTuning::antiRoll, &CarUpgradeLevels::handling},
    {&engine::VehicleTuning::rollingResistance, &CarUpgradeLevels::handling},
    {&engine::VehicleTuning::maxBrakeForce, &CarUpgradeLevels::handling},
};

}  // namespace

engine::VehicleTuning CarConfig::UpgradedTuning() const {
    engine::VehicleTuning upgraded = tuning;
    for (const UpgradedParameter& u : kUpgradedParameters) upgraded.*u.parameter *= UpgradeFactor(u.level);
    return upgraded;
}

float CarConfig::UpgradeFactor(int CarUpgradeLevels::*level) const {
    return 1.0f + kUpgradeGain * static_cast<float>(levels.*level);
}

float CarConfig::SuspensionFactor() const {
    return std::max(1.0f - kUpgradeGain * static_cast<float>(levels.suspension), kMinSuspensionFactor);
}

void CarConfig::ApplyValuesFromSave(CarConfig& config, const CarSave& save) {
    config.levels = save.levels;
    config.look = save.look;
}

engine::VehicleTuning CarConfig::FreshTuning() {
    engine::VehicleTuning fresh;
    auto zero = [](const char*, float& value) { value = 0.0f; };
    fresh.Fields(zero);
    return fresh;
}

}  // namespace baton
