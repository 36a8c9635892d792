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

}  // namespace
}  // namespace engine::test
