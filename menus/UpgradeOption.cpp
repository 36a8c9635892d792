/*
 * Prices an upgrade option and writes it into a car record. Both jobs sort the target into
 * performance, body part or a special case: pricing by enumeration ranges and factor tables,
 * applying by looking up the matching field. Pricing never reads the car's current state, and
 * applying never checks or charges a price.
 */
#include "menus/UpgradeOption.h"

#include <array>
#include <string>

#include "data/CarConfig.h"

namespace baton {

namespace {

constexpr std::array<float, 4> kPerformanceFactors = {0.10f, 0.13f, 0.16f, 0.18f};
constexpr std::array<float, 4> kPartFactors = {0.04f, 0.07f, 0.09f, 0.10f};

float ByLevel(const std::array<float, 4>& factors, int level) {
    // The range test comes before the cast, so -1 cannot turn into a huge index; levels such as -1
    // or 4 yield 1.0.
    return level >= 0 && level < static_cast<int>(factors.size()) ? factors[static_cast<std::size_t>(level)] : 1.0f;
}

// Relies on enumeration order: a target inserted between Speed and Suspension would be priced as
// performance, yet LevelField would still return null for it.
bool IsPerformance(CarPropTarget t) { return t >= CarPropTarget::Speed && t <= CarPropTarget::Suspension; }
bool IsPart(CarPropTarget t) { return t >= CarPropTarget::Spoiler && t <= CarPropTarget::Skirt; }

// Null means the target is not a performance one, which lets ApplyUpgradeOption try the next kind.
// The pointer refers into the caller's record.
int* LevelField(CarUpgradeLevels& l, CarPropTarget t) {
    switch (t) {
        case CarPropTarget::Speed:
            return &l.speed;
        case CarPropTarget::Acceleration:
            return &l.acceleration;
        case CarPropTarget::Power:
            return &l.power;
        case CarPropTarget::Handling:
            return &l.handling;
        case CarPropTarget::Suspension:
            return &l.suspension;
        default:
            return nullptr;
    }
}

int* PartField(CarLook& l, CarPropTarget t) {
    switch (t) {
        case CarPropTarget::Spoiler:
            return &l.spoilerIndex;
        case CarPropTarget::Exhaust:
            return &l.exhaustIndex;
        case CarPropTarget::Hood:
            return &l.hoodIndex;
        case CarPropTarget::FrBumper:
            return &l.frBumperIndex;
        case CarPropTarget::BkBumper:
            return &l.bkBumperIndex;
        case CarPropTarget::FrLights:
            return &l.frLightsIndex;
        case CarPropTarget::BkLights:
            return &l.bkLightsIndex;
        case CarPropTarget::Skirt:
            return &l.skirtIndex;
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<float> UpgradePriceFactor(CarPropTarget target, int level) {
    if (IsPerformance(target)) return ByLevel(kPerformanceFactors, level);
    if (IsPart(target)) return ByLevel(kPartFactors, level);
    switch (target) {
        case CarPropTarget::HSV:
            return 0.05f;
        case CarPropTarget::ColorPreset:
            return 0.17f;
        case CarPropTarget::Wheel:
            return 0.07f;
        default:
            return std::nullopt;
    }
}

std::optional<int> UpgradeCost(int carPrice, CarPropTarget target, int level) {
    std::optional<float> factor = UpgradePriceFactor(target, level);
    if (!factor) return std::nullopt;
    // The cast drops the fraction instead of rounding: price 12345 with Speed level 1 is about
    // 1604.85 and costs 1604.
    return static_cast<int>(*factor * static_cast<float>(carPrice));
}

bool ApplyUpgradeOption(CarConfig& cfg, CarPropTarget target, int level) {
    if (int* field = LevelField(cfg.levels, target)) {
        *field = level;
        return true;
    }
    if (int* field = PartField(cfg.look, target)) {
        *field = level;
        return true;
    }
    if (target != CarPropTarget::Wheel) return false;
    // Level 3 selects "Wheel_3". The level is stored without a range check, here and for the
    // fields above, so the caller must pass one that exists.
    cfg.look.wheelId = level == -1 ? cfg.defaultWheelId : "Wheel_" + std::to_string(level);
    return true;
}

}  // namespace baton
