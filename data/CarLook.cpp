/*
 * Compares two car looks field by field: indexes and wheel id exactly, the colour within a small
 * tolerance.
 */
#include "data/CarLook.h"

#include <glm/geometric.hpp>

namespace baton {

namespace {

/// The engine's vector equality: squared distance below this (single precision).
constexpr float kSqrVectorEpsilon = 9.9999994e-11f;

}  // namespace

bool CarLook::operator==(const CarLook& other) const {
    // Works on the squared distance, so no root is needed: channels 0.000001 apart give about
    // 1e-12 and match, 0.001 apart give 1e-6 and differ.
    glm::vec3 delta = colorHsv - other.colorHsv;
    return colorPreset == other.colorPreset && spoilerIndex == other.spoilerIndex &&
           exhaustIndex == other.exhaustIndex && hoodIndex == other.hoodIndex && frBumperIndex == other.frBumperIndex &&
           bkBumperIndex == other.bkBumperIndex && frLightsIndex == other.frLightsIndex &&
           bkLightsIndex == other.bkLightsIndex && skirtIndex == other.skirtIndex && wheelId == other.wheelId &&
           glm::dot(delta, delta) < kSqrVectorEpsilon;
}

}  // namespace baton
