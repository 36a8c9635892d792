#include "data/CarSave.h"

#include <glm/geometric.hpp>

#include "data/CarConfig.h"

namespace baton {

namespace {

/// The engine's vector equality: squared distance below this (single precision).
constexpr float kSqrVectorEpsilon = 9.9999994e-11f;

}  // namespace

CarSave CarSave::CarSaveFromConfig(const CarConfig& cfg) {
    CarSave save;
    save.id = cfg.id;
    save.speedUpgradeLevel = cfg.SpeedUpgradeLevel();
    save.accelerationUpgradeLevel = cfg.accelerationUpgradeLevel;
    save.powerUpgradeLevel = cfg.powerUpgradeLevel;
    save.handlingUpgradeLevel = cfg.handlingUpgradeLevel;
    save.suspensionUpgradeLevel = cfg.suspensionUpgradeLevel;
    save.colorPreset = cfg.colorPreset;
    save.colorHsv = cfg.colorHsv;
    save.frBumperIndex = cfg.frBumperIndex;
    save.bkBumperIndex = cfg.bkBumperIndex;
    save.skirtIndex = cfg.skirtIndex;
    save.hoodIndex = cfg.hoodIndex;
    save.frLightIndex = cfg.frLightsIndex;
    save.bkLightIndex = cfg.bkLightsIndex;
    save.spoilerIndex = cfg.spoilerIndex;
    save.exhaustIndex = cfg.exhaustIndex;
    save.wheelId = cfg.wheelId.empty() ? cfg.defaultWheelId : cfg.wheelId;
    return save;
}

bool CarSave::IsSame(const CarSave& s0, const CarSave& s1) {
    glm::vec3 delta = s0.colorHsv - s1.colorHsv;
    return s0.speedUpgradeLevel == s1.speedUpgradeLevel && s0.accelerationUpgradeLevel == s1.accelerationUpgradeLevel &&
           s0.powerUpgradeLevel == s1.powerUpgradeLevel && s0.handlingUpgradeLevel == s1.handlingUpgradeLevel &&
           s0.suspensionUpgradeLevel == s1.suspensionUpgradeLevel && s0.colorPreset == s1.colorPreset &&
           s0.frBumperIndex == s1.frBumperIndex && s0.bkBumperIndex == s1.bkBumperIndex &&
           s0.skirtIndex == s1.skirtIndex && s0.hoodIndex == s1.hoodIndex && s0.frLightIndex == s1.frLightIndex &&
           s0.bkLightIndex == s1.bkLightIndex && s0.spoilerIndex == s1.spoilerIndex &&
           s0.exhaustIndex == s1.exhaustIndex && s0.wheelId == s1.wheelId && glm::dot(delta, delta) < kSqrVectorEpsilon;
}

}  // namespace baton
