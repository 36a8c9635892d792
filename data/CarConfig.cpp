#include "data/CarConfig.h"

#include <algorithm>

#include "data/CarSave.h"

namespace baton {

float CarConfig::SuspensionFactor() const {
    return std::max(1.0f - suspensionUpgradeMtl * static_cast<float>(suspensionUpgradeLevel), kMinSuspensionFactor);
}

void CarConfig::ApplyValuesFromSave(CarConfig& config, const CarSave& save) {
    config.speedUpgradeLevel = save.speedUpgradeLevel;
    config.accelerationUpgradeLevel = save.accelerationUpgradeLevel;
    config.powerUpgradeLevel = save.powerUpgradeLevel;
    config.handlingUpgradeLevel = save.handlingUpgradeLevel;
    config.suspensionUpgradeLevel = save.suspensionUpgradeLevel;
    config.colorHsv = save.colorHsv;
    config.colorPreset = save.colorPreset;
    config.frBumperIndex = save.frBumperIndex;
    config.bkBumperIndex = save.bkBumperIndex;
    config.frLightsIndex = save.frLightIndex;
    config.bkLightsIndex = save.bkLightIndex;
    config.skirtIndex = save.skirtIndex;
    config.hoodIndex = save.hoodIndex;
    config.spoilerIndex = save.spoilerIndex;
    config.exhaustIndex = save.exhaustIndex;
    config.wheelId = save.wheelId;
}

}  // namespace baton
