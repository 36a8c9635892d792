// The vehicle model's formulas that take shortcuts: each gives exactly what its full form gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/vehicle/VehicleDynamics.h"

namespace engine::test {
namespace {

// The steering assist as written out in full, with the arc tangent every time.
float FullAssist(float angle, float side, float forward, float ratio) {
    constexpr float kDegToRad = 0.017453292f;
    float travel = std::atan2(side, forward) / kDegToRad;
    float assisted =
        std::clamp(angle, travel - VehicleDynamics::kPeakSlipAngle, travel + VehicleDynamics::kPeakSlipAngle);
    return angle + (assisted - angle) * ratio;
}

::testing::AssertionResult SameBits(float angle, float side, float forward, float ratio) {
    float got = VehicleDynamics::AssistedSteer(angle, side, forward, ratio);
    float want = FullAssist(angle, side, forward, ratio);
    if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "angle " << angle << " side " << side << " forward " << forward << " ratio "
                                         << ratio << ": " << got << " instead of " << want;
}

TEST(VehicleDynamics, SteeringAssistMatchesTheFullFormulaBitForBit) {
    for (float angle : {0.0f, -0.0f, 3.0f, -7.99f, 8.0f, 30.0f})
        for (float side : {0.0f, -0.0f, 0.1f, -2.0f, 50.0f})
            for (float forward : {3.0f, 20.0f, 80.0f}) ASSERT_TRUE(SameBits(angle, side, forward, 0.7f));

    std::mt19937 random(7);
    std::uniform_real_distribution<float> angles(-40.0f, 40.0f), forwards(3.0f, 90.0f), ratios(0.01f, 1.0f);
    std::uniform_real_distribution<float> offsets(-0.05f, 0.05f), slips(-60.0f, 60.0f);
    for (int i = 0; i < 200000; ++i) {
        float angle = angles(random), forward = forwards(random), ratio = ratios(random);
        // Half the cases near the edge of the shortcut (travel about 8 degrees from the angle), the
        // others anywhere.
        float edge = (VehicleDynamics::kPeakSlipAngle - std::abs(angle) + offsets(random)) * (i % 4 < 2 ? 1 : -1);
        float slip = i % 2 ? edge : slips(random);
        float side = forward * std::tan(slip * 0.017453292f);
        ASSERT_TRUE(SameBits(angle, side, forward, ratio));
    }
}

::testing::AssertionResult SameBits(float got, float want) {
    if (std::bit_cast<uint32_t>(got) == std::bit_cast<uint32_t>(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " instead of " << want;
}

TEST(VehicleDynamics, TopSpeedLimiterMatchesTheFullFormulaBitForBit) {
    auto full = [](float ratio) { return 1.0f - std::pow(ratio, VehicleDynamics::kLimiterSharpness); };
    // Every ratio around the end of the shortcut, then a sample of the rest.
    for (float ratio = 0.30f; ratio < 0.36f; ratio = std::nextafter(ratio, 1.0f))
        ASSERT_TRUE(SameBits(VehicleDynamics::Limiter(ratio), full(ratio))) << "ratio " << ratio;
    for (float ratio : {0.0f, 1.0e-30f, 0.1f, 0.5f, 0.99f, 1.0f})
        ASSERT_TRUE(SameBits(VehicleDynamics::Limiter(ratio), full(ratio))) << "ratio " << ratio;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> ratios(0.0f, 1.0f);
    for (int i = 0; i < 200000; ++i) {
        float ratio = ratios(random);
        ASSERT_TRUE(SameBits(VehicleDynamics::Limiter(ratio), full(ratio))) << "ratio " << ratio;
    }
}

TEST(VehicleDynamics, WheelAngleWrapsAsFmodWrapsIt) {
    constexpr float kTurn = 6.2831853f;
    auto full = [](float rotation, float angle) {
        float turned = rotation + angle;
        return std::abs(turned) < kTurn ? turned : std::fmod(turned, kTurn);
    };
    // Every angle from one to two turns either way (the subtraction's range) and its edges.
    for (float angle = kTurn; angle < 2.0f * kTurn; angle = std::nextafter(angle, 100.0f)) {
        ASSERT_TRUE(SameBits(VehicleDynamics::Turned(0.0f, angle), full(0.0f, angle))) << "angle " << angle;
        ASSERT_TRUE(SameBits(VehicleDynamics::Turned(0.0f, -angle), full(0.0f, -angle))) << "angle " << -angle;
    }
    for (float angle : {0.0f, -0.0f, 2.0f * kTurn, -2.0f * kTurn, 3.0f * kTurn, -40.0f, 1.0e6f})
        ASSERT_TRUE(SameBits(VehicleDynamics::Turned(0.0f, angle), full(0.0f, angle))) << "angle " << angle;
    // A wheel's own steps: a rotation within one turn and a step's spin at up to 460 rad/s.
    std::mt19937 random(13);
    std::uniform_real_distribution<float> rotations(-kTurn, kTurn), steps(-8.0f, 8.0f);
    for (int i = 0; i < 200000; ++i) {
        float rotation = rotations(random), angle = steps(random);
        ASSERT_TRUE(SameBits(VehicleDynamics::Turned(rotation, angle), full(rotation, angle)))
            << "rotation " << rotation << " angle " << angle;
    }
}

}  // namespace
}  // namespace engine::test
